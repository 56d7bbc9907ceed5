// This machine's tag on Windows (implements machine_tag.h): the fully
// qualified computer name and the MachineGuid that Windows sets up at install.
#include "platform/machine_tag.h"

#include <windows.h>

#include "platform/temp_name.h"

namespace {

std::string ComputerName()
{
    char name[256] = "";
    DWORD n = sizeof name;
    if (!GetComputerNameExA(ComputerNamePhysicalDnsFullyQualified, name, &n)) {
        n = sizeof name;
        if (!GetComputerNameA(name, &n))
            name[0] = '\0';
    }
    return name;
}

// The 32-bit program reads the 64-bit registry's value, which is the machine's.
std::string MachineGuid()
{
    char guid[64] = "";
    HKEY hKey;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Cryptography", 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY,
                      &hKey)
        != ERROR_SUCCESS)
        return std::string();
    DWORD type = 0;
    DWORD n = sizeof guid - 1;
    if (RegQueryValueExA(hKey, "MachineGuid", nullptr, &type, reinterpret_cast<BYTE*>(guid), &n) != ERROR_SUCCESS
        || type != REG_SZ)
        n = 0;
    RegCloseKey(hKey);
    guid[n] = '\0';
    return guid;
}

}  // namespace

const std::string& MachineTag()
{
    static const std::string s_tag = TempHostTag(ComputerName().c_str(), MachineGuid().c_str());
    return s_tag;
}

bool ProcessGone(unsigned long pid)
{
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (!process)
        return GetLastError() == ERROR_INVALID_PARAMETER;
    bool bGone = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return bGone;
}
