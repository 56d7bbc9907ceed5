; The Windows installer of Versaro: both programs, LEGGIMI.txt and the licence
; in Program Files\Versaro, a Start-menu entry for the window, and an
; uninstaller listed in "Programs and Features". /S installs and uninstalls
; silently. scripts/package builds it from the files of the 64-bit install,
; with the version that CMake gives the project:
;   makensis -INPUTCHARSET UTF8 -DVERSION=X.Y.Z -DSTAGE=DIR -DICON=FILE.ico -DOUTFILE=SETUP.exe versaro.nsi
; A 64-bit installer (Debian's NSIS has the 64-bit stubs): it runs where the
; 64-bit programs it carries run, and under 64-bit Wine.
Target amd64-unicode
SetCompressor /SOLID lzma
!include MUI2.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Versaro"
!define SHORTCUT "$SMPROGRAMS\Versaro.lnk"

Name "Versaro ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Versaro"
RequestExecutionLevel admin

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1040 "ProductName" "Versaro"
VIAddVersionKey /LANG=1040 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1040 "FileDescription" "Installazione di Versaro ${VERSION}"
VIAddVersionKey /LANG=1040 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1040 "LegalCopyright" "Copyright (c) 2026 The Versaro team, licenza MIT"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Italian"

Section
    SetOutPath "$INSTDIR"
    File "${STAGE}/versaro.exe"
    File "${STAGE}/versaro-cli.exe"
    File "${STAGE}/LEGGIMI.txt"
    File "${STAGE}/LICENSE.txt"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; The window's folder box starts in the folder it is started from: the
    ; user's own folder, not Program Files, where no text file can be written.
    SetShellVarContext all
    StrCpy $OUTDIR "%USERPROFILE%"
    CreateShortcut "${SHORTCUT}" "$INSTDIR\versaro.exe"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Versaro"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Versaro team"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\versaro.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section Uninstall
    SetShellVarContext all
    Delete "${SHORTCUT}"
    Delete "$INSTDIR\versaro.exe"
    Delete "$INSTDIR\versaro-cli.exe"
    Delete "$INSTDIR\LEGGIMI.txt"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
