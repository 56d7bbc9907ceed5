// The names of the temporary files that texts are written in (see temp_name.h).
#include "platform/temp_name.h"

#include <algorithm>
#include <cstring>

namespace {

const char kPrefix[] = ".versaro-";
const char kSuffix[] = ".tmp";
const size_t kHostTag = 16;
// Earlier versions named the machine by up to 15 letters and digits of its
// name; such files are still read, and go by their age.
const size_t kMaxHostTag = 16;

bool IsAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Reads the decimal number that ends at `end` (exclusive) in text and begins
// after a '-'; returns the position of that '-', or npos.
size_t ReadNumberBefore(const std::string& text, size_t end, unsigned long* value)
{
    size_t begin = end;
    while (begin > 0 && text[begin - 1] >= '0' && text[begin - 1] <= '9')
        begin--;
    if (begin == end || end - begin > 10 || begin == 0 || text[begin - 1] != '-')
        return std::string::npos;
    unsigned long long n = 0;
    for (size_t i = begin; i < end; i++)
        n = n * 10 + static_cast<unsigned long long>(text[i] - '0');
    // Process numbers have 32 bits on both systems; a longer number is
    // nobody's, and must not pass for one cut to 32 bits.
    if (n > 0xFFFFFFFFULL)
        return std::string::npos;
    *value = static_cast<unsigned long>(n);
    return begin - 1;
}

}  // namespace

std::string TempHostTag(const char* hostName, const char* machineId)
{
    // FNV-1a, 64 bits, over "NAME\nID".
    unsigned long long hash = 14695981039346656037ULL;
    auto add = [&hash](unsigned char c) {
        hash ^= c;
        hash *= 1099511628211ULL;
    };
    for (const char* p = hostName; *p; p++)
        add(static_cast<unsigned char>(*p));
    add('\n');
    for (const char* p = machineId; *p; p++)
        add(static_cast<unsigned char>(*p));
    const char kDigits[] = "0123456789abcdef";
    std::string tag(kHostTag, '0');
    for (size_t i = kHostTag; i-- > 0; hash >>= 4)
        tag[i] = kDigits[hash & 15];
    return tag;
}

std::string MakeTempName(const std::string& folderPrefix, const std::string& host, unsigned long pid,
                         unsigned long n)
{
    return folderPrefix + kPrefix + host + "-" + std::to_string(pid) + "-" + std::to_string(n) + kSuffix;
}

bool ReadTempName(const char* name, std::string* host, unsigned long* pid)
{
    size_t nPrefix = sizeof kPrefix - 1;
    size_t nSuffix = sizeof kSuffix - 1;
    size_t len = std::strlen(name);
    if (len <= nPrefix + nSuffix || std::strncmp(name, kPrefix, nPrefix) != 0
        || std::strcmp(name + len - nSuffix, kSuffix) != 0)
        return false;
    std::string middle(name + nPrefix, len - nPrefix - nSuffix);   // HOST-PID-N
    unsigned long n = 0;
    size_t dash = ReadNumberBefore(middle, middle.size(), &n);
    if (dash == std::string::npos)
        return false;
    dash = ReadNumberBefore(middle, dash, pid);
    if (dash == std::string::npos || dash == 0 || dash > kMaxHostTag)
        return false;
    for (size_t i = 0; i < dash; i++)
        if (!IsAlnum(middle[i]))
            return false;
    host->assign(middle, 0, dash);
    return true;
}

namespace {

std::string BareName(const std::string& path)
{
    size_t sep = path.find_last_of("/\\");
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

}  // namespace

void CHeldTemps::Hold(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_names.push_back(BareName(path));
}

void CHeldTemps::Release(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = std::find(m_names.begin(), m_names.end(), BareName(path));
    if (it != m_names.end())
        m_names.erase(it);
}

bool CHeldTemps::IsHeld(const char* name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::find(m_names.begin(), m_names.end(), name) != m_names.end();
}
