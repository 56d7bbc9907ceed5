// Timed-lyrics stamps and tags, as music players read them.
#include "extract/lrc_format.h"

void AppendLrcStamp(std::string& out, int64_t us)
{
    int64_t hundredths = us < 0 ? 0 : (us + 5000) / 10000;
    // Written from the right by hand: every line of a song has a stamp.
    char stamp[32];
    char* const end = stamp + sizeof stamp;
    char* p = end;
    const int parts[2] = {static_cast<int>(hundredths % 100), static_cast<int>(hundredths / 100 % 60)};
    const char marks[2] = {']', '.'};
    for (int i = 0; i < 2; i++) {
        *--p = marks[i];
        *--p = static_cast<char>('0' + parts[i] % 10);
        *--p = static_cast<char>('0' + parts[i] / 10);
    }
    *--p = ':';
    int64_t minutes = hundredths / 6000;
    for (int digits = 0; digits < 2 || minutes > 0; digits++) {
        *--p = static_cast<char>('0' + minutes % 10);
        minutes /= 10;
    }
    *--p = '[';
    out.append(p, static_cast<size_t>(end - p));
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
