// Timed-lyrics stamps and tags, as music players read them.
#include "extract/lrc_format.h"

#include <cstdio>

void AppendLrcStamp(std::string& out, int64_t us)
{
    int64_t hundredths = us < 0 ? 0 : (us + 5000) / 10000;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%02lld:%02d.%02d]", static_cast<long long>(hundredths / 6000),
                  static_cast<int>(hundredths / 100 % 60), static_cast<int>(hundredths % 100));
    out += stamp;
}

std::string LrcTagValue(const char* bytes, size_t n)
{
    std::string value;
    for (size_t i = 0; i < n; i++)
        if (static_cast<unsigned char>(bytes[i]) >= 0x20)
            value += bytes[i];
    size_t first = value.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return value.substr(first, value.find_last_not_of(' ') - first + 1);
}

void AppendLrcTag(std::string& out, const char* name, const std::string& value)
{
    if (value.empty())
        return;
    out += '[';
    out += name;
    out += ':';
    out += value;
    out += "]\r\n";
}
