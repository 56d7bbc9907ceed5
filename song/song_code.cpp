// Choosing the code of a song's words and decoding them to UTF-8.
//
// A detector's answer is trusted only when it is plausible for words that came
// through the lyric scanner:
// - a code this system decodes, in which every byte of the words is valid;
// - not a code whose text cannot pass the scanner: UTF-16 and UTF-32 (the
//   scanner drops NULs), UTF-7 and the 7-bit escape codes ISO-2022 and HZ (it
//   breaks lines at ESC), ASCII, nor UTF-8 itself, which has been ruled out;
// - giving letters of a script other than Latin, at least as many as the
//   ASCII letters, where a kana, a CJK ideograph or a Hangul syllable counts
//   as two. On the few accented letters
//   of a song the detector cannot tell the Latin codes apart ("Cos\xEC" comes
//   back as ISO-8859-10, "caf\xE9" as ISO-8859-2), and karaoke files in a
//   Latin script are Windows-1252 far more often than anything else;
// - with no word that mixes ASCII letters with letters of an alphabet:
//   short Italian texts are easily taken for Greek or Hebrew, and "citt\xE0"
//   then reads with a Greek or Hebrew letter. Japanese, Chinese and Korean
//   words may hold Latin letters ("Love\u3057\u3066\u308B").
// Anything else is decoded as Windows-1252.
//
// A code of more than one byte a character is checked on words that the
// scanner read whole in that code: read byte by byte, its characters may have
// been cut at a byte that is also a line mark.
#include "song/song_code.h"

#include <cstring>

#include "midi/char_code.h"
#include "midi/utf8.h"

const char kAutoCode[] = "auto";

namespace {

BOOL StartsWithAscii(const std::string& text, const char* prefix)
{
    size_t len = std::strlen(prefix);
    if (text.size() < len)
        return FALSE;
    for (size_t i = 0; i < len; i++) {
        char c = text[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != prefix[i])
            return FALSE;
    }
    return TRUE;
}

BOOL IsCodeOfOtherText(const std::string& code)
{
    const char* const prefixes[] = {"UTF", "UCS", "ISO-2022", "HZ", "ASCII", "US-ASCII", "X-ISO-10646"};
    for (const char* prefix : prefixes)
        if (StartsWithAscii(code, prefix))
            return TRUE;
    return FALSE;
}

// The code point of the UTF-8 character at `i`, which moves past it. The text
// comes from a decoder, so it is well-formed.
char32_t NextCodePoint(const std::string& utf8, size_t& i)
{
    unsigned char c = static_cast<unsigned char>(utf8[i++]);
    if (c < 0x80)
        return c;
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
    char32_t cp = c & (0x3F >> more);
    for (; more > 0 && i < utf8.size(); more--)
        cp = (cp << 6) | (static_cast<unsigned char>(utf8[i++]) & 0x3F);
    return cp;
}

BOOL IsAsciiLetter(char32_t cp)
{
    return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
}

// Letters of Japanese, Chinese and Korean: Hangul jamo, kana, CJK ideographs,
// Hangul syllables, and the full-width letters and digits and half-width kana
// and Hangul of their codes.
BOOL IsEastAsianLetter(char32_t cp)
{
    return (cp >= 0x1100 && cp < 0x1200) || (cp >= 0x3040 && cp < 0xA000) || (cp >= 0xAC00 && cp < 0xD7B0)
           || (cp >= 0xF900 && cp < 0xFB00) || (cp >= 0xFF10 && cp <= 0xFF19) || (cp >= 0xFF21 && cp <= 0xFF3A)
           || (cp >= 0xFF41 && cp <= 0xFF5A) || (cp >= 0xFF66 && cp <= 0xFFDC);
}

// Letters of the alphabets other than Latin: Greek to Ethiopic and beyond, Greek extended.
BOOL IsOtherAlphabetLetter(char32_t cp)
{
    return (cp >= 0x370 && cp < 0x1E00 && !(cp >= 0x1100 && cp < 0x1200)) || (cp >= 0x1F00 && cp < 0x2000);
}

// What separates words: ASCII and Latin-1 marks, general punctuation and
// symbols, CJK punctuation, full-width marks.
BOOL IsWordBreak(char32_t cp)
{
    return (cp < 0xC0 && !IsAsciiLetter(cp)) || cp == 0xD7 || cp == 0xF7 || (cp >= 0x2000 && cp < 0x2C00)
           || (cp >= 0x3000 && cp < 0x3040) || (cp >= 0xFF00 && cp < 0xFFF0 && !IsEastAsianLetter(cp));
}

// Plausible text for a code the detector names: letters of a script other
// than Latin, at least as many as the ASCII letters (a Japanese, Chinese or
// Korean letter, a syllable or a word, counting as two), and no word that
// mixes ASCII letters with letters of another alphabet, as a Latin text read
// in a Greek, Cyrillic or Hebrew code does ("perch\u03B9").
BOOL IsPlausibleOtherScript(const std::string& utf8)
{
    size_t nAscii = 0;
    size_t nAlphabet = 0;
    size_t nEastAsian = 0;
    BOOL bAsciiInWord = FALSE;
    BOOL bAlphabetInWord = FALSE;
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = NextCodePoint(utf8, i);
        if (IsWordBreak(cp)) {
            bAsciiInWord = bAlphabetInWord = FALSE;
        } else if (IsAsciiLetter(cp)) {
            nAscii++;
            bAsciiInWord = TRUE;
        } else if (IsEastAsianLetter(cp)) {
            nEastAsian++;
        } else if (IsOtherAlphabetLetter(cp)) {
            nAlphabet++;
            bAlphabetInWord = TRUE;
        }
        if (bAsciiInWord && bAlphabetInWord)
            return FALSE;
    }
    size_t nOther = nAlphabet + 2 * nEastAsian;
    return nOther > 0 && nOther >= nAscii;
}

// The words of a text that hold a byte above 7F, one space after each: all
// the detector needs, and far less to read in a song with a few accented letters.
void WordsWithHighBytes(const char* bytes, size_t n, std::string& out)
{
    out.clear();
    size_t start = 0;
    BOOL bHigh = FALSE;
    for (size_t i = 0; i <= n; i++) {
        unsigned char c = i < n ? static_cast<unsigned char>(bytes[i]) : ' ';
        if (c == ' ') {
            if (bHigh) {
                out.append(bytes + start, i - start);
                out += ' ';
            }
            start = i + 1;
            bHigh = FALSE;
        } else if (c >= 0x80) {
            bHigh = TRUE;
        }
    }
}

// No code can make these words plausible for the detector's answer: each
// character beyond ASCII takes at least one byte above 7F, and an ASCII letter
// byte that is not a letter can only follow such a byte, so other-script
// letters are at most `high`, counting at most `2 high`, and ASCII letters
// at least `letters - high`.
// Most Latin songs, with a few accented letters, are settled here without
// asking the detector.
BOOL NoAnswerCanFit(const char* bytes, size_t n)
{
    size_t nHigh = 0;
    size_t nLetters = 0;
    for (size_t i = 0; i < n; i++) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x80)
            nHigh++;
        else if (IsAsciiLetter(c))
            nLetters++;
    }
    return 3 * nHigh < nLetters;
}

// The detector names the codes of Japan, Korea and Taiwan by their standard
// sets; karaoke files made on Windows use its code pages, which hold more
// characters, and keep '\\' and '~' as ASCII where Shift-JIS reads a yen sign
// and an overline.
std::string WiderCode(const std::string& code)
{
    const char* const wider[][2] = {{"SHIFT_JIS", "CP932"}, {"EUC-KR", "CP949"}, {"BIG5", "CP950"}};
    for (const auto& pair : wider)
        if (code == pair[0])
            return pair[1];
    return code;
}

}  // namespace

BOOL CSongDecoder::SetFromCode(const char* code)
{
    m_bAuto = std::strcmp(code, kAutoCode) == 0;
    m_strFromCode = code;
    return m_bAuto || (*code != '\0' && m_named.Open(code));
}

void CSongDecoder::SetSongCode(const std::string& code)
{
    m_strSongCode = code;
    for (char& c : m_strSongCode)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
}

charset::CDecoder* CSongDecoder::DetectedDecoder(const std::string& code)
{
    for (Detected& d : m_detected)
        if (d.strCode == code)
            return d.pDecoder.get();
    std::unique_ptr<charset::CDecoder> decoder(new charset::CDecoder);
    if (!decoder->Open(code.c_str()))
        decoder.reset();
    m_detected.push_back({code, std::move(decoder)});
    return m_detected.back().pDecoder.get();
}

charset::CDecoder* CSongDecoder::PlausibleDecoder(const std::string& code, const char* bytes, size_t n)
{
    if (code.empty() || IsCodeOfOtherText(code))
        return nullptr;
    charset::CDecoder* decoder = DetectedDecoder(code);
    if (!decoder)
        return nullptr;
    m_scratch.clear();
    return decoder->Decode(bytes, n, m_scratch) && IsPlausibleOtherScript(m_scratch) ? decoder : nullptr;
}

BOOL CSongDecoder::BeginSong(const char* bytes, size_t n)
{
    m_pSong = nullptr;
    m_strWholeCode.clear();
    BOOL bSettled = TRUE;
    std::string code;
    if (IsValidUtf8(bytes, n)) {
        SetSongCode("utf-8");
        return TRUE;
    } else if (!m_bAuto) {
        m_pSong = &m_named;
    } else if (!NoAnswerCanFit(bytes, n)) {
        WordsWithHighBytes(bytes, n, m_detectInput);
        code = m_detector.Detect(m_detectInput.data(), m_detectInput.size());
        if (!CharCodeNamed(code.c_str()))
            m_pSong = PlausibleDecoder(code, bytes, n);
        bSettled = m_pSong != nullptr;
    }
    if (!m_pSong)
        m_pSong = Western();
    SetSongCode(m_pSong == &m_named ? m_strFromCode : m_pSong == &m_western ? std::string("windows-1252") : code);
    return bSettled;
}

const CharCode* CSongDecoder::DetectWhole(const char* bytes, size_t n)
{
    WordsWithHighBytes(bytes, n, m_detectInput);
    m_strWholeCode = m_detector.Detect(m_detectInput.data(), m_detectInput.size());
    return CharCodeNamed(m_strWholeCode.c_str());
}

BOOL CSongDecoder::TakeWhole(const char* bytes, size_t n)
{
    const std::string code = WiderCode(m_strWholeCode);
    charset::CDecoder* decoder = PlausibleDecoder(code, bytes, n);
    if (decoder) {
        m_pSong = decoder;
        SetSongCode(code);
    }
    return decoder != nullptr;
}

charset::CDecoder* CSongDecoder::Western()
{
    if (!m_bWesternOpen)
        m_bWesternOpen = m_western.Open(charset::kWindows1252);
    return &m_western;
}

void CSongDecoder::DecodeAside(const char* bytes, size_t n, std::string& out)
{
    if (m_pSong || IsValidUtf8(bytes, n))
        Decode(bytes, n, out);
    else
        (m_bAuto ? Western() : &m_named)->Decode(bytes, n, out);
}

void CSongDecoder::Decode(const char* bytes, size_t n, std::string& out)
{
    if (m_pSong)
        m_pSong->Decode(bytes, n, out);
    else
        out.append(bytes, n);
}
