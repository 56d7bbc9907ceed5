// A song's text in UTF-8 and as timed lyrics, for the command line.
//
// With UTF-8 the scanner keeps a character whole where a full line would cut
// it. When the words then turn out not to be UTF-8 after all, the file is
// scanned again byte by byte, so that their lines are the same as without
// UTF-8; that happens only for songs where a full line met a high byte.
#include "extract/song_forms.h"

#include "extract/utf8.h"

namespace {
const size_t kReadRoom = 65536;
}

ScanResult CSongForms::Scan(FILE* in)
{
    // Timed lyrics need the whole file anyway: it is read once and scanned in memory.
    if (m_bLrc)
        ReadWhole(in);
    ScanResult r = ScanOnce(in, m_bUtf8 ? kScanUtf8 : kScanBytes);
    if (r.bCharKeptWhole && !IsValidUtf8(m_text.Bytes().data(), m_text.Bytes().size())) {
        std::rewind(in);
        r = ScanOnce(in, kScanBytes);
    }
    if (m_bUtf8)
        m_decoder.BeginSong(m_text.Bytes().data(), m_text.Bytes().size());
    m_text.MakeText(m_bUtf8 ? &m_decoder : nullptr, m_strText);
    return r;
}

ScanResult CSongForms::ScanOnce(FILE* in, ScanChars chars)
{
    m_text.Clear();
    if (m_bLrc)
        return ScanLyrics(m_file.data(), m_nFileSize, m_text, chars);
    return ScanLyrics(in, m_text, chars);
}

// A read error keeps what came before it, as the end of the file would.
void CSongForms::ReadWhole(FILE* in)
{
    m_nFileSize = 0;
    for (;;) {
        if (m_file.size() - m_nFileSize < kReadRoom)
            m_file.resize(m_nFileSize + kReadRoom * 2);
        size_t room = m_file.size() - m_nFileSize;
        size_t n = std::fread(m_file.data() + m_nFileSize, 1, room, in);
        m_nFileSize += n;
        if (n < room)
            break;
    }
}

BOOL CSongForms::MakeLrc()
{
    m_strLrc.clear();
    return m_text.MakeLrc(m_file.data(), m_nFileSize, m_timing, m_bUtf8 ? &m_decoder : nullptr, m_strText, m_strLrc);
}
