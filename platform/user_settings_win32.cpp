// The user's settings in the registry, below HKEY_CURRENT_USER (implements user_settings.h).
#include "platform/user_settings.h"

#include <windows.h>

namespace {

// Reads one value of the key into the buffer; TRUE when it is there with that type.
BOOL QueryValue(const char* keyPath, const char* name, DWORD type, BYTE* data, DWORD* pnSize)
{
    HKEY hKey = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS)
        return FALSE;
    DWORD storedType = REG_NONE;
    LONG status = RegQueryValueExA(hKey, name, nullptr, &storedType, data, pnSize);
    RegCloseKey(hKey);
    return status == ERROR_SUCCESS && storedType == type;
}

BOOL SetValue(const char* keyPath, const char* name, DWORD type, const BYTE* data, DWORD nSize)
{
    HKEY hKey = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                        &hKey, nullptr) != ERROR_SUCCESS)
        return FALSE;
    LONG status = RegSetValueExA(hKey, name, 0, type, data, nSize);
    RegCloseKey(hKey);
    return status == ERROR_SUCCESS;
}

}  // namespace

BOOL CUserSettings::ReadNumber(const char* name, unsigned long* pValue) const
{
    DWORD value = 0;
    DWORD nSize = sizeof value;
    if (!QueryValue(m_strKeyPath, name, REG_DWORD, reinterpret_cast<BYTE*>(&value), &nSize) || nSize != sizeof value)
        return FALSE;
    *pValue = value;
    return TRUE;
}

BOOL CUserSettings::ReadText(const char* name, CString* pValue) const
{
    // Room for the longest text read and its NUL, and one byte more to tell a longer one.
    char text[kMaxSettingText + 2] = {};
    DWORD nSize = sizeof text - 1;
    if (!QueryValue(m_strKeyPath, name, REG_SZ, reinterpret_cast<BYTE*>(text), &nSize))
        return FALSE;
    // A text stored without its NUL, or with bytes after it, is read up to the first NUL.
    text[nSize < sizeof text ? nSize : sizeof text - 1] = '\0';
    CString value(text);
    if (value.GetLength() > kMaxSettingText)
        return FALSE;
    *pValue = value;
    return TRUE;
}

BOOL CUserSettings::WriteNumber(const char* name, unsigned long value)
{
    DWORD number = static_cast<DWORD>(value);
    return SetValue(m_strKeyPath, name, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
}

BOOL CUserSettings::WriteText(const char* name, const char* value)
{
    CString text(value);
    return SetValue(m_strKeyPath, name, REG_SZ, reinterpret_cast<const BYTE*>(static_cast<const char*>(text)),
                    static_cast<DWORD>(text.GetLength() + 1));
}
