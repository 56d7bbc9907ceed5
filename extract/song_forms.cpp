// A song's text in UTF-8 and as timed lyrics, for the command line.
//
// With UTF-8 the scanner keeps a character whole where a full line would cut
// it. When the words then turn out not to be UTF-8 after all, the file is
// scanned again byte by byte, so that their lines are the same as without
// UTF-8; that happens only for songs where a full line met a high byte.
#include "extract/song_forms.h"

#include <algorithm>
#include <cstdint>

#include "extract/ass_format.h"
#include "extract/utf8.h"
#include "platform/fs.h"

const char* const kSongFileExtensions[kSongFiles] = {".txt", ".lrc", ".ass"};

namespace {
const size_t kReadRoom = 65536;
// Between two asks of the stop request, for a file of known size.
const size_t kSizedBlock = 1 << 20;
}

ScanResult CSongForms::Scan(FILE* in, StopRequest pfnStop, long long nSize)
{
    // Timed forms need the whole file anyway: it is read once and scanned in memory.
    m_bHeld = m_bTooBig = FALSE;
    m_nSongSize = nSize;
    m_strText.clear();
    if (WantsTimes()) {
        ScanResult r = {0, FALSE, FALSE, FALSE, FALSE};
        if (nSize > static_cast<long long>(kMaxHeldSong))
            m_bTooBig = TRUE;
        else
            ReadWhole(in, pfnStop, nSize, r);
        if (r.bReadError || r.bStopped)
            return r;
        m_bHeld = !m_bTooBig;
        if (m_bTooBig)
            std::rewind(in);
    }
    ScanChars chars = m_pCode ? ScanCode(*m_pCode) : m_bUtf8 || m_bFromUtf8 ? kScanUtf8 : kScanBytes;
    ScanResult r = ScanOnce(in, chars, pfnStop, m_text);
    if (r.bCharKeptWhole && !r.bReadError && !r.bStopped
        && !IsValidUtf8(m_text.Bytes().data(), m_text.Bytes().size())) {
        Rewind(in);
        r = ScanOnce(in, kScanBytes, pfnStop, m_text);
    }
    if (r.bReadError || r.bStopped)
        return r;
    if (m_bUtf8 && !m_decoder.BeginSong(m_text.Bytes().data(), m_text.Bytes().size())) {
        r = ScanWhole(in, pfnStop, r);
        if (r.bReadError || r.bStopped)
            return r;
    } else if (!m_bUtf8 && m_bAss) {
        // The subtitles decode the lines of the text file as they are.
        m_decoder.BeginSong(m_text.Bytes().data(), m_text.Bytes().size());
    }
    m_text.MakeText(m_bUtf8 ? &m_decoder : nullptr, m_strText);
    return r;
}

BOOL CSongForms::SetFromCode(const char* code)
{
    m_pCode = CharCodeNamed(code);
    m_bFromUtf8 = IsUtf8Name(code);
    return m_decoder.SetFromCode(code);
}

ScanResult CSongForms::ScanOnce(FILE* in, ScanChars chars, StopRequest pfnStop, CSongText& text)
{
    text.Clear();
    if (m_bHeld)
        return ScanLyrics(m_file.data(), m_nFileSize, text, chars);
    return ScanLyrics(in, text, chars, pfnStop, m_nSongSize);
}

// Before the song is scanned again.
void CSongForms::Rewind(FILE* in)
{
    if (!m_bHeld)
        std::rewind(in);
}

ScanResult CSongForms::ScanWhole(FILE* in, StopRequest pfnStop, const ScanResult& first)
{
    Rewind(in);
    ScanResult r = ScanOnce(in, ScanCode(AnyDoubleByteCode()), pfnStop, m_whole);
    if (r.bReadError || r.bStopped)
        return r;
    const CharCode* pCode = m_decoder.DetectWhole(m_whole.Bytes().data(), m_whole.Bytes().size());
    if (!pCode)
        return first;
    Rewind(in);
    r = ScanOnce(in, ScanCode(*pCode), pfnStop, m_whole);
    if (r.bReadError || r.bStopped)
        return r;
    if (!m_decoder.TakeWhole(m_whole.Bytes().data(), m_whole.Bytes().size()))
        return first;
    std::swap(m_text, m_whole);
    return r;
}

// Read as the scanner reads: straight from the file, with the stop request
// asked between blocks. A file of known size is read up to that size, which
// spares the read that finds the end.
// A file that proves larger than kMaxHeldSong is not held.
void CSongForms::ReadWhole(FILE* in, StopRequest pfnStop, long long nSize, ScanResult& r)
{
    const BOOL bSized = nSize > 0 && static_cast<unsigned long long>(nSize) < SIZE_MAX / 2;
    m_nFileSize = 0;
    for (;;) {
        if (pfnStop && pfnStop()) {
            r.bStopped = TRUE;
            return;
        }
        size_t room;
        if (bSized) {
            // The room grows with what is read, not with what the size promises.
            room = std::min(static_cast<size_t>(nSize) - m_nFileSize, kSizedBlock);
            if (m_file.size() < m_nFileSize + room)
                m_file.resize(m_nFileSize + room);
        } else {
            if (m_file.size() - m_nFileSize < kReadRoom)
                m_file.resize(m_nFileSize + kReadRoom * 2);
            room = m_file.size() - m_nFileSize;
        }
        long long n = fs::ReadInput(in, m_file.data() + m_nFileSize, room);
        if (n < 0) {
            r.bReadError = TRUE;
            return;
        }
        m_nFileSize += static_cast<size_t>(n);
        if (m_nFileSize > kMaxHeldSong) {
            m_bTooBig = TRUE;
            return;
        }
        if (n == 0)
            return;
        if (bSized && m_nFileSize == static_cast<size_t>(nSize))
            return;
    }
}

BOOL CSongForms::Wants(SongFile file) const
{
    switch (file) {
    case kFileText:
        return TRUE;
    case kFileLrc:
        return m_bLrc;
    case kFileAss:
        return m_bAss;
    default:
        return FALSE;
    }
}

BOOL CSongForms::TimeSong()
{
    m_bTimedMade = FALSE;
    return m_bHeld && m_text.TimeLines(m_file.data(), m_nFileSize, m_timing);
}

// Each timed form is made from the timed lines in its own code; the .lrc
// shares the text file's, the .ass is UTF-8.
const std::string& CSongForms::Make(SongFile file)
{
    if (file == kFileText)
        return m_strText;
    m_strTimed.clear();
    CSongDecoder* pDecoder = m_bUtf8 || file == kFileAss ? &m_decoder : nullptr;
    // With --utf8 both forms share one code: the lines are made once.
    if (!m_bTimedMade || pDecoder != m_pTimedDecoder)
        m_text.MakeTimedLyrics(m_file.data(), m_timing, pDecoder, m_timed);
    m_bTimedMade = TRUE;
    m_pTimedDecoder = pDecoder;
    if (file == kFileLrc)
        WriteLrc(m_timed, m_lrcForm, m_nOffset, m_strTimed);
    else
        WriteAss(m_timed, m_nOffset, m_strTimed);
    return m_strTimed;
}
