// Values a user's choices are remembered in between runs of the program
// (implemented in user_settings_win32.cpp over the registry, and in
// user_settings_posix.cpp, where the program remembers nothing).
#pragma once

#include "base/cstring.h"
#include "base/types.h"

// Named numbers and texts under one key of a settings store. A value that is
// missing, or stored as another type than the one asked for, is not read.
class CSettingsStore {
public:
    virtual ~CSettingsStore() = default;

    // TRUE with *pValue when the value is there as a 32-bit number.
    virtual BOOL ReadNumber(const char* name, unsigned long* pValue) const = 0;
    // TRUE with *pValue when the value is there as a text of at most kMaxSettingText bytes.
    virtual BOOL ReadText(const char* name, CString* pValue) const = 0;
    // FALSE when the value could not be stored.
    virtual BOOL WriteNumber(const char* name, unsigned long value) = 0;
    virtual BOOL WriteText(const char* name, const char* value) = 0;
};

// Longer texts are not settings anyone wrote for the program: they are not read.
const int kMaxSettingText = 255;

// The current user's own store: on Windows the key keyPath below
// HKEY_CURRENT_USER ("Software\\Versaro\\Opzioni"), opened at each call, so a
// value an administrator sets meanwhile is read at the next call.
class CUserSettings : public CSettingsStore {
public:
    explicit CUserSettings(const char* keyPath) : m_strKeyPath(keyPath) {}

    BOOL ReadNumber(const char* name, unsigned long* pValue) const override;
    BOOL ReadText(const char* name, CString* pValue) const override;
    BOOL WriteNumber(const char* name, unsigned long value) override;
    BOOL WriteText(const char* name, const char* value) override;

private:
    CString m_strKeyPath;
};
