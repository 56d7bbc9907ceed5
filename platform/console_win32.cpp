// Terminal services on Windows (implements console.h).
#include "platform/console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {
volatile LONG g_interrupted = 0;

BOOL WINAPI OnConsoleControl(DWORD type)
{
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT)
        return FALSE;
    InterlockedExchange(&g_interrupted, 1);
    return TRUE;
}
}  // namespace

void SetBinaryOutput(FILE* stream)
{
    _setmode(_fileno(stream), _O_BINARY);
}

// _isatty holds for any character device, NUL among them; only a console
// answers GetConsoleMode.
BOOL IsTerminal(FILE* stream)
{
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode;
    return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode);
}

void UseProgramTextCode()
{
    SetConsoleOutputCP(GetACP());
}

void CatchInterrupt()
{
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

BOOL InterruptRequested()
{
    return InterlockedCompareExchange(&g_interrupted, 0, 0) ? TRUE : FALSE;
}
