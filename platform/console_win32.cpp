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

// Only Ctrl-C and Ctrl-Break raise the flag here.
void EndAsRequested()
{
}

// Closing the console window or logging off ends a console program between
// two steps of its run without a word to them: the list goes out per file.
BOOL MayHoldOutput(FILE*)
{
    return FALSE;
}

const char CStandardOutput::kLineEnd[] = "\r\n";

BOOL CStandardOutput::WriteOut(const char* bytes, size_t n)
{
    HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
    while (n > 0) {
        DWORD written = 0;
        if (!WriteFile(h, bytes, static_cast<DWORD>(n), &written, nullptr) || written == 0)
            return FALSE;
        bytes += written;
        n -= written;
    }
    return TRUE;
}
