// A song's lyric text held whole, written out as text or as timed lyrics.
#include "extract/song_text.h"

#include "extract/lrc_format.h"

void CSongText::Clear()
{
    m_bytes.clear();
    m_pieces.clear();
}

void CSongText::PutLine(const char* text, int len, BOOL bLineEnd, uint64_t nOffset)
{
    m_pieces.push_back({m_bytes.size(), static_cast<size_t>(len), bLineEnd, nOffset});
    m_bytes.append(text, static_cast<size_t>(len));
}

// Fragments without CR LF continue the text file's line in the next piece.
template <typename F>
void CSongText::ForEachLine(F f)
{
    size_t first = 0;
    while (first < m_pieces.size()) {
        size_t last = first;
        while (!m_pieces[last].bLineEnd && last + 1 < m_pieces.size())
            last++;
        const Piece& a = m_pieces[first];
        const Piece& z = m_pieces[last];
        f(a, m_bytes.data() + a.nStart, z.nStart + z.nLen - a.nStart, z.bLineEnd);
        first = last + 1;
    }
}

// Each line is decoded on its own and ended here: a code need not keep CR LF
// as it is (UTF-16, EBCDIC), and the timed lyrics take the text line by line.
void CSongText::MakeText(CSongDecoder* pDecoder, std::string& out)
{
    out.clear();
    m_lines.clear();
    ForEachLine([&](const Piece&, const char* bytes, size_t n, BOOL bLineEnd) {
        size_t start = out.size();
        if (pDecoder)
            pDecoder->Decode(bytes, n, out);
        else
            out.append(bytes, n);
        m_lines.push_back({start, out.size() - start});
        if (bLineEnd)
            out += "\r\n";
    });
}

BOOL CSongText::MakeLrc(const unsigned char* file, size_t size, CSmfTiming& timing, CSongDecoder* pDecoder,
                        const std::string& text, std::string& out)
{
    m_offsets.clear();
    ForEachLine([&](const Piece& first, const char*, size_t, BOOL) { m_offsets.push_back(first.nOffset); });
    // The lines of a text MakeText made of these same pieces.
    if (m_lines.size() != m_offsets.size())
        return FALSE;
    m_times.resize(m_offsets.size());
    if (!timing.TimeOffsets(file, size, m_offsets.data(), m_offsets.size(), m_times.data()))
        return FALSE;

    const char* const tags[2] = {"ti", "ar"};
    for (int i = 0; i < timing.m_nTitles; i++) {
        const SmfTextSpan& span = timing.m_titles[i];
        std::string value = LrcTagValue(reinterpret_cast<const char*>(file) + span.nStart, span.nLen);
        m_raw.clear();
        if (pDecoder)
            pDecoder->DecodeAside(value.data(), value.size(), m_raw);
        else
            m_raw = value;
        AppendLrcTag(out, tags[i], m_raw);
    }
    for (size_t i = 0; i < m_times.size(); i++) {
        AppendLrcStamp(out, m_times[i]);
        out.append(text, m_lines[i].first, m_lines[i].second);
        out += "\r\n";
    }
    return TRUE;
}
