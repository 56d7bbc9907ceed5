// The names of an UltraStar song and its folder (see ultrastar_names.h).
#include "forms/ultrastar_names.h"

#include <cstring>

#include "midi/utf8.h"
#include "platform/temp_name.h"
#include "song/case_fold.h"
#include "song/song_names.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || (static_cast<unsigned char>(c) < 0x20);
}

std::string Trim(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        begin++;
    while (end > begin && IsBlank(text[end - 1]))
        end--;
    return text.substr(begin, end - begin);
}

// Drops the spaces and dots at the end, which Windows drops from a name.
void TrimEnd(std::string& name)
{
    while (!name.empty() && (name.back() == ' ' || name.back() == '.'))
        name.pop_back();
}

// A text with each byte that is no UTF-8 made '_'.
std::string ValidUtf8(const std::string& text)
{
    std::string out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0; i < text.size();) {
        size_t n = Utf8CharLength(p + i, text.size() - i);
        out.append(n ? text.substr(i, n) : "_");
        i += n ? n : 1;
    }
    return out;
}

// Names that Windows opens as devices, in any case, whatever follows a dot:
// the digits include the superscripts ¹ ² ³.
bool IsDeviceName(const std::string& name)
{
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    std::string upper;
    for (char c : stem)
        upper += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* device : kDevices)
        if (upper == device)
            return true;
    if (upper.compare(0, 3, "COM") != 0 && upper.compare(0, 3, "LPT") != 0)
        return false;
    const std::string digit = upper.substr(3);
    return (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') || digit == "\xC2\xB9" || digit == "\xC2\xB2"
           || digit == "\xC2\xB3";
}

// The name cut to at most maxUnits UTF-16 code units and maxBytes bytes,
// between characters.
void Cut(std::string& name, size_t maxUnits, size_t maxBytes)
{
    size_t units = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(name.data());
    for (size_t i = 0; i < name.size();) {
        size_t n = Utf8CharLength(p + i, name.size() - i);
        size_t u = n == 4 ? 2 : 1;
        if (units + u > maxUnits || i + (n ? n : 1) > maxBytes) {
            name.resize(i);
            return;
        }
        units += u;
        i += n ? n : 1;
    }
}

// A name of the program's own temporary files, which its sweep of
// left-overs removes.
bool IsTempName(const std::string& name)
{
    std::string host;
    unsigned long pid = 0;
    return ReadTempName(name.c_str(), &host, &pid);
}

}  // namespace

std::string SafeFolderName(const std::string& name, size_t maxUnits)
{
    std::string safe;
    for (char c : ValidUtf8(name)) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            safe += ' ';
        else if (std::strchr("<>:\"/\\|?*", c))
            safe += '_';
        else
            safe += c;
    }
    safe = Trim(safe);
    TrimEnd(safe);
    Cut(safe, maxUnits, kMaxFolderBytes);
    TrimEnd(safe);
    if (IsDeviceName(safe) || IsTempName(safe)) {
        safe.insert(0, 1, '_');
        Cut(safe, maxUnits, kMaxFolderBytes);
        TrimEnd(safe);
    }
    return safe.empty() ? "_" : safe;
}

std::string CFolderNames::Claim(const std::string& name)
{
    if (m_taken.insert(FoldCase(name)).second)
        return name;
    for (unsigned long n = 2;; n++) {
        const std::string suffix = " (" + std::to_string(n) + ")";
        std::string candidate = name;
        Cut(candidate, kMaxFolderUnits - suffix.size(), kMaxFolderBytes - suffix.size());
        TrimEnd(candidate);
        candidate += suffix;
        if (m_taken.insert(FoldCase(candidate)).second)
            return candidate;
    }
}

UltraStarNames MakeUltraStarNames(const std::string& title, const std::string& artist, const std::string& fileName,
                                  const std::string& unknownArtist)
{
    UltraStarNames names = {Trim(artist), Trim(title), ""};
    if (names.strTitle.empty())
        names.strTitle = Trim(ValidUtf8(FileNameTitle(fileName)));
    if (names.strArtist.empty())
        names.strArtist = unknownArtist;
    if (names.strTitle.empty())
        names.strTitle = "_";
    names.strFolder = SafeFolderName(names.strArtist + " - " + names.strTitle);
    return names;
}
