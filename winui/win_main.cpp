// The entry point of a windowed program of the dialog layer: the process's
// settings, then the application object's InitInstance.
#include <windows.h>
#include <commctrl.h>

#include "winui/win_app.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // A drive without a medium fails quietly instead of asking the user.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    // The program's work is all inside InitInstance; none of ours asks for a
    // message loop after it.
    if (GetApp())
        GetApp()->InitInstance();
    return 0;
}
