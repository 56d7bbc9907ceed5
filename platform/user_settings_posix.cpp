// The user's settings elsewhere than on Windows (implements user_settings.h):
// only the Windows program remembers choices, so nothing is found and nothing
// is stored.
#include "platform/user_settings.h"

BOOL CUserSettings::ReadNumber(const char*, unsigned long*) const
{
    return FALSE;
}

BOOL CUserSettings::ReadText(const char*, CString*) const
{
    return FALSE;
}

BOOL CUserSettings::WriteNumber(const char*, unsigned long)
{
    return FALSE;
}

BOOL CUserSettings::WriteText(const char*, const char*)
{
    return FALSE;
}
