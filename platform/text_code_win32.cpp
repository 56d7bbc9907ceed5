// The program's texts on Windows (implements text_code.h): from UTF-8 to the
// process's code page, which the A functions of the system speak.
#include "platform/text_code.h"

#include <windows.h>

#include <map>
#include <mutex>
#include <string>

namespace {

std::string ToCodePage(const char* utf8, UINT codePage)
{
    int nWide = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    if (nWide <= 0)
        return utf8;
    std::wstring wide(static_cast<size_t>(nWide), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &wide[0], nWide);
    int nBytes = WideCharToMultiByte(codePage, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (nBytes <= 0)
        return utf8;
    std::string text(static_cast<size_t>(nBytes), '\0');
    WideCharToMultiByte(codePage, 0, wide.c_str(), -1, &text[0], nBytes, nullptr, nullptr);
    text.resize(static_cast<size_t>(nBytes) - 1);
    return text;
}

}  // namespace

const char* ProgramText(const char* utf8)
{
    static const UINT s_codePage = GetACP();
    if (s_codePage == CP_UTF8)
        return utf8;
    // Each text once; the map's strings stay where they are for the program's
    // life. Any thread may ask.
    static std::mutex s_mutex;
    static std::map<std::string, std::string> s_texts;
    std::lock_guard<std::mutex> lock(s_mutex);
    auto found = s_texts.find(utf8);
    if (found == s_texts.end())
        found = s_texts.emplace(utf8, ToCodePage(utf8, s_codePage)).first;
    return found->second.c_str();
}
