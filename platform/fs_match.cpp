// The names a directory search answers with, alike on every system (fs.h).
#include "platform/fs.h"

#include <string>

namespace fs {
namespace {

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Wildcard match with '*' and '?', ASCII case ignored.
bool Matches(const char* mask, const char* name)
{
    if (*mask == '\0')
        return *name == '\0';
    if (*mask == '*') {
        for (const char* p = name;; p++) {
            if (Matches(mask + 1, p))
                return true;
            if (*p == '\0')
                return false;
        }
    }
    if (*name == '\0')
        return false;
    if (*mask != '?' && Lower(*mask) != Lower(*name))
        return false;
    return Matches(mask + 1, name + 1);
}

}  // namespace

BOOL MatchesPattern(const char* pattern, const char* name)
{
    // "*.*" is every name on Windows, those without a dot too.
    if (std::strcmp(pattern, "*.*") == 0)
        return TRUE;
    if (Matches(pattern, name))
        return TRUE;
    // Windows matches a pattern against a name's short form too, so that
    // "*.mid" finds song.midi as SONG~1.MID where short names are made:
    // such songs are examined on every system, and only those.
    size_t len = std::strlen(name);
    size_t maskLen = std::strlen(pattern);
    if (len < 5 || maskLen < 4 || Lower(name[len - 1]) != 'i' || std::strcmp(pattern + maskLen - 4, ".mid") != 0)
        return FALSE;
    std::string shorter(name, len - 1);
    return Matches(pattern, shorter.c_str());
}

BOOL IsSongName(const char* name)
{
    for (const char* pattern : kSongPatterns) {
        if (MatchesPattern(pattern, name))
            return TRUE;
    }
    return FALSE;
}

}  // namespace fs
