// Text codes on POSIX systems (implements charset.h): iconv decodes, and
// uchardet guesses the code of a text.
#include "platform/charset.h"

#include <iconv.h>
#include <uchardet/uchardet.h>

#include <cerrno>

namespace charset {

const char kWindows1252[] = "WINDOWS-1252";

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";   // U+FFFD in UTF-8

iconv_t Descriptor(uintptr_t handle)
{
    return reinterpret_cast<iconv_t>(handle);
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
    return TRUE;
}

BOOL CDecoder::Decode(const char* bytes, size_t n, std::string& out)
{
    if (!m_bOpen) {
        out.append(bytes, n);
        return FALSE;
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

std::string DetectCode(const char* bytes, size_t n)
{
    // One detector for the process; it is reset for every text.
    static uchardet_t s_detector = uchardet_new();
    if (!s_detector)
        return std::string();
    uchardet_reset(s_detector);
    if (uchardet_handle_data(s_detector, bytes, n) != 0)
        return std::string();
    uchardet_data_end(s_detector);
    const char* name = uchardet_get_charset(s_detector);
    return name ? std::string(name) : std::string();
}

}  // namespace charset
