; The Windows installer of Versaro: both programs, LEGGIMI.txt, README.txt and the licence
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

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; It speaks the user's interface language when that is Italian, and English,
; the first, otherwise.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Italian"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Versaro"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Versaro ${VERSION} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright (c) 2026 The Versaro team, MIT licence"
VIAddVersionKey /LANG=${LANG_ITALIAN} "ProductName" "Versaro"
VIAddVersionKey /LANG=${LANG_ITALIAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ITALIAN} "FileDescription" "Installazione di Versaro ${VERSION}"
VIAddVersionKey /LANG=${LANG_ITALIAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ITALIAN} "LegalCopyright" "Copyright (c) 2026 The Versaro team, licenza MIT"

Section
    SetOutPath "$INSTDIR"
    File "${STAGE}/versaro.exe"
    File "${STAGE}/versaro-cli.exe"
    File "${STAGE}/LEGGIMI.txt"
    File "${STAGE}/README.txt"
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
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
