// Test fixtures in single-byte codes, written from UTF-8 source text by the
// codes' own tables, so that no decoder of the program makes them.
#pragma once

#include <string>

namespace single_byte {

// The code points of a UTF-8 text.
inline std::u32string CodePoints(const std::string& utf8)
{
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (int k = 1; k < len; k++)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out += cp;
        i += static_cast<size_t>(len);
    }
    return out;
}

// Windows-1252 for ASCII and Latin-1 letters (U+00A0 to U+00FF keep their number).
inline std::string Windows1252(const std::string& utf8)
{
    std::string out;
    for (char32_t cp : CodePoints(utf8))
        out += static_cast<char>(cp == U'\u20AC' ? 0x80 : cp == U'\u2019' ? 0x92 : cp);
    return out;
}

// Windows-1251 for ASCII and the Russian letters: А..я are C0..FF, Ё A8, ё B8.
inline std::string Windows1251(const std::string& utf8)
{
    std::string out;
    for (char32_t cp : CodePoints(utf8)) {
        if (cp >= 0x410 && cp <= 0x44F)
            out += static_cast<char>(0xC0 + (cp - 0x410));
        else if (cp == 0x401)
            out += '\xA8';
        else if (cp == 0x451)
            out += '\xB8';
        else
            out += static_cast<char>(cp);
    }
    return out;
}

}  // namespace single_byte
