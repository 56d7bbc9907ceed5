// The text code of a song's words, and their decoding to UTF-8.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "base/types.h"
#include "midi/char_code.h"
#include "platform/charset.h"

// The code name that asks for the code of each song to be guessed.
extern const char kAutoCode[];

// Turns the words of one song after another into UTF-8. Per song: words that
// are valid UTF-8 as a whole stay as they are; any others are decoded from
// the code given, or with "auto" from the code the system's detector names,
// Windows-1252 when it is unsure or names a code implausible for song words.
class CSongDecoder {
public:
    // FALSE when the code is neither "auto" nor one this system decodes.
    BOOL SetFromCode(const char* code);
    // Whether the code of each song is guessed ("auto").
    BOOL IsAuto() const { return m_bAuto; }

    // Chooses the code of a song from all its lyric bytes, as the scanner
    // read them. FALSE when, with "auto", the choice is not settled: the song
    // may be in a code of more than one byte a character, whose characters
    // those bytes may hold cut (the choice then stands at Windows-1252).
    BOOL BeginSong(const char* bytes, size_t n);
    // For a song left unsettled: the multi-byte code the detector names for
    // its words read whole in any such code (AnyDoubleByteCode); null for none.
    const CharCode* DetectWhole(const char* bytes, size_t n);
    // Takes that code for the song when its words, read whole in it, are
    // plausible in it; FALSE leaves the choice as it was.
    BOOL TakeWhole(const char* bytes, size_t n);
    // Appends a piece of the song's words, in UTF-8, to `out`.
    void Decode(const char* bytes, size_t n, std::string& out);
    // TRUE when each byte of the song's code decodes on its own (see
    // charset::CDecoder::IsByteWise); then DecodedLength gives the length of
    // a piece's UTF-8 form without decoding it.
    BOOL IsByteWise() const { return !m_pSong || m_pSong->IsByteWise(); }
    size_t DecodedLength(const char* bytes, size_t n) const
    {
        return m_pSong ? m_pSong->DecodedLength(bytes, n) : n;
    }

    // The code the song's words are decoded from, as the JSON names it: in
    // lower case, "utf-8" for words kept as they are.
    const char* CodeName() const { return m_strSongCode.c_str(); }

    // Appends, in UTF-8, bytes of the song that are not among its words (its
    // title lines): decoded as the words are; when the words are kept as
    // UTF-8, bytes that are not UTF-8 are decoded from the code given, or
    // from Windows-1252 with "auto".
    void DecodeAside(const char* bytes, size_t n, std::string& out);

private:
    // The detector's answer, decoding the words, when it is plausible; else null.
    charset::CDecoder* PlausibleDecoder(const std::string& code, const char* bytes, size_t n);
    // The open decoder of a code the detector named, or null when the system
    // knows no such code. Decoders stay open for the whole run: opening one
    // loads and unloads the system's conversion module each time.
    charset::CDecoder* DetectedDecoder(const std::string& code);
    // Windows-1252, opened the first time it is needed.
    charset::CDecoder* Western();

    struct Detected {
        std::string strCode;
        std::unique_ptr<charset::CDecoder> pDecoder;   // null for a name the system does not know
    };

    BOOL m_bAuto = TRUE;
    charset::CDecoder m_named;      // the code of --from
    std::vector<Detected> m_detected;
    charset::CDecoder m_western;    // Windows-1252, when the detector gives no answer to trust
    BOOL m_bWesternOpen = FALSE;
    charset::CDecoder* m_pSong = nullptr;
    std::string m_scratch;
    std::string m_detectInput;
    charset::CDetector m_detector;
    std::string m_strWholeCode;   // the detector's answer for the words read whole
    std::string m_strFromCode;    // the code of --from
    std::string m_strSongCode;
    void SetSongCode(const std::string& code);
};
