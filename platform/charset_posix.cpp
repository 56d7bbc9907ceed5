// Text codes on POSIX systems (implements charset.h): iconv decodes, and
// uchardet guesses the code of a text.
#include "platform/charset.h"

#include <iconv.h>
#include <uchardet/uchardet.h>

#include <cerrno>
#include <cstring>

namespace charset {

const char kWindows1252[] = "WINDOWS-1252";

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";   // U+FFFD in UTF-8

iconv_t Descriptor(uintptr_t handle)
{
    return reinterpret_cast<iconv_t>(handle);
}

// One whole UTF-8 character and nothing more.
bool IsOneCharacter(const char* utf8, size_t len)
{
    unsigned char c = static_cast<unsigned char>(utf8[0]);
    size_t expected = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    return expected == len;
}

}  // namespace

CDecoder::~CDecoder()
{
    Close();
}

void CDecoder::Close()
{
    if (m_bOpen)
        iconv_close(Descriptor(m_handle));
    m_bOpen = FALSE;
}

BOOL CDecoder::Open(const char* code)
{
    Close();
    iconv_t cd = iconv_open("UTF-8", code);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return FALSE;
    m_handle = reinterpret_cast<uintptr_t>(cd);
    m_bOpen = TRUE;
    m_bByteTable = MakeByteTable();
    return TRUE;
}

// Every byte alone either gives one character at once or is invalid: then
// the code has one byte a character and no state, and a table decodes it as
// the converter would. A byte that gives nothing yet (a lead byte, a shift,
// a letter waiting for a combining mark) or more than one character rules
// the table out.
BOOL CDecoder::MakeByteTable()
{
    iconv_t cd = Descriptor(m_handle);
    for (int b = 0; b < 256; b++) {
        char in[1] = {static_cast<char>(b)};
        char out[16];
        char* from = in;
        size_t fromLeft = 1;
        char* to = out;
        size_t toLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        size_t result = iconv(cd, &from, &fromLeft, &to, &toLeft);
        size_t len = sizeof out - toLeft;
        if (result == static_cast<size_t>(-1) && errno == EILSEQ) {
            m_byteLen[b] = 0;
        } else if (result == static_cast<size_t>(-1) || fromLeft != 0 || len == 0 || len > 4
                   || !IsOneCharacter(out, len)) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            return FALSE;
        } else {
            m_byteLen[b] = static_cast<unsigned char>(len);
            std::memcpy(m_byteUtf8[b], out, len);
        }
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return TRUE;
}

BOOL CDecoder::IsByteWise() const
{
    return !m_bOpen || m_bByteTable;
}

size_t CDecoder::DecodedLength(const char* bytes, size_t n) const
{
    if (!m_bOpen)
        return n;
    size_t len = 0;
    for (size_t i = 0; i < n; i++) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        len += m_byteLen[b] == 0 ? sizeof kReplacement - 1 : m_byteLen[b];
    }
    return len;
}

BOOL CDecoder::Decode(const char* bytes, size_t n, std::string& out)
{
    if (!m_bOpen) {
        out.append(bytes, n);
        return FALSE;
    }
    if (m_bByteTable) {
        BOOL bClean = TRUE;
        size_t used = out.size();
        out.resize(used + n * 4);
        char* to = &out[used];
        for (size_t i = 0; i < n; i++) {
            unsigned char b = static_cast<unsigned char>(bytes[i]);
            if (m_byteLen[b] == 0) {
                std::memcpy(to, kReplacement, 3);
                to += 3;
                bClean = FALSE;
            } else {
                std::memcpy(to, m_byteUtf8[b], 4);
                to += m_byteLen[b];
            }
        }
        out.resize(static_cast<size_t>(to - out.data()));
        return bClean;
    }
    iconv_t cd = Descriptor(m_handle);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    BOOL bClean = TRUE;
    char* in = const_cast<char*>(bytes);
    size_t inLeft = n;
    while (inLeft > 0) {
        size_t used = out.size();
        // Four bytes of UTF-8 per input byte are always room enough.
        out.resize(used + inLeft * 4 + 4);
        char* to = &out[used];
        size_t toLeft = out.size() - used;
        size_t result = iconv(cd, &in, &inLeft, &to, &toLeft);
        out.resize(out.size() - toLeft);
        if (result != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG)
            continue;
        // An invalid or cut sequence: one byte becomes U+FFFD and decoding goes on after it.
        out += kReplacement;
        in++;
        inLeft--;
        bClean = FALSE;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // A code with shift states may owe a closing sequence.
    size_t used = out.size();
    out.resize(used + 16);
    char* to = &out[used];
    size_t toLeft = 16;
    iconv(cd, nullptr, nullptr, &to, &toLeft);
    out.resize(out.size() - toLeft);
    return bClean;
}

CDetector::CDetector() : m_handle(uchardet_new()) {}

CDetector::~CDetector()
{
    if (m_handle)
        uchardet_delete(static_cast<uchardet_t>(m_handle));
}

std::string CDetector::Detect(const char* bytes, size_t n)
{
    uchardet_t detector = static_cast<uchardet_t>(m_handle);
    if (!detector)
        return std::string();
    uchardet_reset(detector);
    if (uchardet_handle_data(detector, bytes, n) != 0)
        return std::string();
    uchardet_data_end(detector);
    const char* name = uchardet_get_charset(detector);
    return name ? std::string(name) : std::string();
}

}  // namespace charset
