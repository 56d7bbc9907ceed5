// A song's lyric text held whole, written out as text or timed line by line
// and syllable by syllable.
#include "song/song_text.h"

#include <algorithm>
#include <cstring>

#include "midi/utf8.h"
#include "song/song_names.h"

namespace {

const unsigned char kMetaText = 0x01;
const unsigned char kMetaLyric = 0x05;
const char kTrackTag[] = "MTrk";

// Whether `n` bytes of a song file hold a lyric or text event with a text.
BOOL HoldsWords(const unsigned char* bytes, size_t n)
{
    for (size_t i = 0; i + 3 < n;) {
        const void* ff = std::memchr(bytes + i, 0xFF, n - 3 - i);
        if (!ff)
            return FALSE;
        i = static_cast<size_t>(static_cast<const unsigned char*>(ff) - bytes);
        if ((bytes[i + 1] == kMetaText || bytes[i + 1] == kMetaLyric) && bytes[i + 2] > 0)
            return TRUE;
        i++;
    }
    return FALSE;
}

}  // namespace

void CSongText::Clear()
{
    m_bytes.clear();
    m_pieces.clear();
    m_syllables.clear();
    m_nTextPieces = m_nTextSyllables = m_nTextBytes = 0;
}

void CSongText::PutLine(const LyricLine& line)
{
    m_pieces.push_back({m_bytes.size(), static_cast<size_t>(line.nLen), line.bLineEnd, m_nBase + line.nOffset,
                        m_nBase + line.nEndOffset, m_syllables.size(), static_cast<size_t>(line.nSyllables)});
    for (int i = 0; i < line.nSyllables; i++)
        m_syllables.push_back({m_bytes.size() + static_cast<size_t>(line.pSyllables[i].nPos),
                               m_nBase + line.pSyllables[i].nOffset, 0, TRUE, 0, 0, 0, -1, 0, 0});
    m_bytes.append(line.pText, static_cast<size_t>(line.nLen));
}

template <typename F>
void CSongText::ForEachLine(F f) const
{
    size_t first = 0;
    while (first < m_pieces.size()) {
        size_t last = first;
        while (!m_pieces[last].bLineEnd && last + 1 < m_pieces.size())
            last++;
        f(first, last);
        first = last + 1;
    }
}

// Each line is decoded on its own and ended here: a code need not keep CR LF
// as it is (UTF-16, EBCDIC).
void CSongText::MakeText(CSongDecoder* pDecoder, std::string& out)
{
    out.clear();
    ForEachLine([&](size_t first, size_t last) {
        const Piece& a = m_pieces[first];
        const Piece& z = m_pieces[last];
        if (pDecoder)
            pDecoder->Decode(m_bytes.data() + a.nStart, z.nStart + z.nLen - a.nStart, out);
        else
            out.append(m_bytes, a.nStart, z.nStart + z.nLen - a.nStart);
        if (z.bLineEnd)
            out += "\r\n";
    });
}

// The scan stops at a track's end: each later part of the file that holds a
// lyric or a text event is scanned from its next track on, until no more
// words come.
void CSongText::ReadLaterTracks(const unsigned char* file, size_t size, ScanChars chars)
{
    m_nTextPieces = m_pieces.size();
    m_nTextSyllables = m_syllables.size();
    m_nTextBytes = m_bytes.size();
    if (m_pieces.empty())
        return;
    m_bTextLineEnd = m_pieces.back().bLineEnd;
    size_t from = static_cast<size_t>(m_pieces.back().nEndOffset) + 1;
    while (from < size && HoldsWords(file + from, size - from)) {
        const unsigned char* tag = std::search(file + from, file + size, kTrackTag, kTrackTag + 4);
        if (tag == file + size)
            break;
        const size_t before = m_pieces.size();
        // Each track's words begin a line of their own.
        m_pieces.back().bLineEnd = TRUE;
        m_nBase = static_cast<uint64_t>(tag - file);
        ScanLyrics(tag, size - m_nBase, *this, chars);
        m_nBase = 0;
        if (m_pieces.size() == before) {
            m_pieces.back().bLineEnd = before == m_nTextPieces ? m_bTextLineEnd : m_pieces.back().bLineEnd;
            break;
        }
        const size_t next = static_cast<size_t>(m_pieces.back().nEndOffset) + 1;
        if (next <= from)
            break;
        from = next;
    }
}

BOOL CSongText::TimeLines(const unsigned char* file, size_t size, CSmfTiming& timing)
{
    if (!TimePieces(file, size, timing))
        return FALSE;
    if (m_pieces.size() > m_nTextPieces && m_nTextPieces > 0 && !KeepLaterTracks()
        && !TimePieces(file, size, timing))
        return FALSE;
    m_singers.assign(1, TimedSinger{std::string(), -1, -1});
    if (FindSingers(file, size, timing))
        PairSingers(file, timing);
    else
        PairWithMelody(file, timing);
    OrderSingers();
    return TRUE;
}

BOOL CSongText::TimePieces(const unsigned char* file, size_t size, CSmfTiming& timing)
{
    // Per line: its syllables' offsets (or, for an empty line, its own), then
    // the offset of the byte that ended it.
    m_lineTimes.clear();
    m_offsets.clear();
    ForEachLine([&](size_t first, size_t last) {
        const Piece& z = m_pieces[last];
        LineTimes line = {first, last, m_pieces[first].nFirst, z.nFirst + z.nCount - m_pieces[first].nFirst, 0, 0, 0, -1, 0,
                          FALSE};
        // A line of spaces alone is sung by no one: it is timed as an empty
        // line, so that it bounds no syllable and takes no subtitle row. (A
        // tab, as any control byte, ends a line before it can be in one.)
        if (m_bytes.find_first_not_of(' ', m_pieces[first].nStart) >= z.nStart + z.nLen)
            line.nCount = 0;
        if (line.nCount == 0)
            m_offsets.push_back(m_pieces[first].nOffset);
        for (size_t i = 0; i < line.nCount; i++)
            m_offsets.push_back(m_syllables[line.nFirst + i].nOffset);
        m_offsets.push_back(z.nEndOffset);
        m_lineTimes.push_back(line);
    });
    // A line broken before a character that it could not hold ends after the
    // next one begins, within the same event: the same time.
    for (size_t i = 1; i < m_offsets.size(); i++)
        m_offsets[i] = std::max(m_offsets[i], m_offsets[i - 1]);
    m_times.resize(m_offsets.size());
    if (!timing.TimeOffsets(file, size, m_offsets.data(), m_offsets.size(), m_times.data()))
        return FALSE;

    size_t k = 0;
    for (LineTimes& line : m_lineTimes) {
        if (line.nCount == 0)
            line.nStart = m_times[k++];
        for (size_t i = 0; i < line.nCount; i++, k++) {
            Syllable& s = m_syllables[line.nFirst + i];
            s.nTime = m_times[k];
            s.nOwnTime = timing.OwnTime(k);
            s.bOwnTime = s.nOwnTime == m_times[k];
            s.nTrack = timing.OffsetTrack(k);
            s.nSingers = 1;
        }
        line.nEndTime = k;
        TimeLine(line, m_times[k++]);
    }
    BoundByNextLines(-1);
    return TRUE;
}

void CSongText::TimeLine(LineTimes& line, int64_t ended)
{
    if (line.nCount > 0)
        line.nStart = m_syllables[line.nFirst].nTime;
    int64_t last = line.nCount > 0 ? m_syllables[line.nFirst + line.nCount - 1].nTime : line.nStart;
    line.nEnd = last + kMaxLastSyllable;
    if (ended > last)
        line.nEnd = std::min(line.nEnd, ended);
    if (line.nCount == 0)
        line.nEnd = line.nStart;
}

// Empty lines give no bound: one ended in the event of the last syllable
// before it would leave that syllable no time at all.
void CSongText::BoundByNextLines(int voice)
{
    int64_t nextSung = INT64_MAX;
    for (size_t i = m_lineTimes.size(); i-- > 0;) {
        LineTimes& line = m_lineTimes[i];
        if (line.nCount == 0 || (voice >= 0 && line.nVoice != voice))
            continue;
        int64_t last = m_syllables[line.nFirst + line.nCount - 1].nTime;
        line.nEnd = std::max(last, std::min(line.nEnd, nextSung));
        nextSung = line.nStart;
    }
}

// A line's last syllable takes further notes only up to the end that the
// line would have without them. Words that come again after others (the
// same words as lyrics after text, or on a later track) are held back to the
// time of the words before them, where no one sings them: they count for no
// line, so that the melody of the words sung at their times is found as if
// they were given once, and get no notes; they still end the syllables
// before them.
void CSongText::PairWithMelody(const unsigned char* file, const CSmfTiming& timing)
{
    m_sungTimes.clear();
    m_sungLimits.clear();
    m_ownTimes.clear();
    for (const LineTimes& line : m_lineTimes) {
        for (size_t i = 0; i < line.nCount; i++) {
            const Syllable& s = m_syllables[line.nFirst + i];
            m_sungTimes.push_back(s.nTime);
            m_sungLimits.push_back(i + 1 < line.nCount ? INT64_MAX : line.nEnd);
            if (s.bOwnTime)
                m_ownTimes.push_back(s.nTime);
        }
    }
    m_melody.Pair(file, timing, m_ownTimes.data(), m_ownTimes.size(), m_sungTimes.data(), m_sungLimits.data(),
                  m_sungTimes.size());
    m_singers[0].nTrack = m_melody.Track();
    m_singers[0].nChannel = m_melody.Channel();
    if (FindBacking()) {
        PairSingers(file, timing);
        return;
    }
    const std::vector<SyllableNotes>& paired = m_melody.Syllables();
    size_t k = 0;
    for (LineTimes& line : m_lineTimes) {
        for (size_t i = 0; i < line.nCount; i++) {
            Syllable& s = m_syllables[line.nFirst + i];
            const SyllableNotes notes = paired.empty() || !s.bOwnTime ? SyllableNotes{0, 0, -1} : paired[k];
            k++;
            s.nFirstNote = notes.nFirst;
            s.nNotes = notes.nCount;
            if (notes.nCount > 0 && i + 1 == line.nCount)
                line.nEnd = notes.nEnd;
            s.nEnd = notes.nCount > 0 ? notes.nEnd
                     : i + 1 < line.nCount ? m_syllables[line.nFirst + i + 1].nTime
                                          : line.nEnd;
        }
    }
}

void CSongText::MapSyllables(const LineTimes& line, const char* lineStart, CSongDecoder* pDecoder,
                             const std::string& text, size_t nText, TimedLyrics& out)
{
    const size_t nLen = text.size() - nText;
    const BOOL bAsIs = !pDecoder;
    // In a code whose bytes decode each on its own, a syllable begins after
    // the forms of the bytes before it in the line, whose lengths are known
    // without decoding.
    const BOOL bByteWise = !bAsIs && pDecoder->IsByteWise();
    // Any other code that decodes the syllables one by one just as the whole
    // line maps each at once; else each is asked where it begins in the line.
    BOOL bPiecewise = bAsIs;
    if (!bAsIs && !bByteWise) {
        m_scratch.clear();
        m_starts.clear();
        for (size_t i = 0; i < line.nCount; i++) {
            const Syllable& s = m_syllables[line.nFirst + i];
            size_t end = i + 1 < line.nCount ? m_syllables[line.nFirst + i + 1].nByte
                                             : m_pieces[line.nLastPiece].nStart + m_pieces[line.nLastPiece].nLen;
            m_starts.push_back(m_scratch.size());
            pDecoder->Decode(m_bytes.data() + s.nByte, end - s.nByte, m_scratch);
        }
        bPiecewise = m_scratch.size() == nLen && m_scratch.compare(0, nLen, text, nText, nLen) == 0;
    }
    const char* decodedUpTo = lineStart;
    size_t nDecoded = 0;
    const size_t nFirst = out.syllables.size();
    for (size_t i = 0; i < line.nCount; i++) {
        const Syllable& s = m_syllables[line.nFirst + i];
        size_t before = s.nByte - static_cast<size_t>(lineStart - m_bytes.data());
        size_t at;
        if (bAsIs) {
            at = before;
        } else if (bByteWise) {
            const char* syllable = m_bytes.data() + s.nByte;
            nDecoded += pDecoder->DecodedLength(decodedUpTo, static_cast<size_t>(syllable - decodedUpTo));
            decodedUpTo = syllable;
            if (nDecoded > nLen)
                continue;
            at = nDecoded;
        } else if (bPiecewise) {
            at = m_starts[i];
        } else {
            m_scratch.clear();
            pDecoder->Decode(lineStart, before, m_scratch);
            if (m_scratch.size() > nLen || m_scratch.compare(0, m_scratch.size(), text, nText, m_scratch.size()) != 0)
                continue;
            at = m_scratch.size();
        }
        // A syllable that does not begin a character of the line, or begins
        // none at all, stays with the one before it, and so do its notes.
        if (i > 0 && (at <= out.syllables.back().nStart || at >= nLen
                      || (pDecoder && IsUtf8Continuation(static_cast<unsigned char>(text[nText + at]))))) {
            if (out.syllables.size() > nFirst)
                JoinSyllable(out.syllables.back(), s);
            continue;
        }
        out.syllables.push_back({i == 0 ? 0 : at, s.nTime, s.nEnd, s.nFirstNote, s.nNotes, s.nSingers});
    }
}

// The notes of syllables in turn follow one another, or are the same notes
// for syllables sung at one time.
void CSongText::JoinSyllable(TimedSyllable& into, const Syllable& s)
{
    if (into.nNotes == 0) {
        into.nFirstNote = s.nFirstNote;
        into.nNotes = s.nNotes;
    } else if (s.nNotes > 0) {
        into.nNotes = std::max(into.nFirstNote + into.nNotes, s.nFirstNote + s.nNotes) - into.nFirstNote;
    }
    into.nEnd = std::max(into.nEnd, s.nEnd);
    into.nSingers |= s.nSingers;
}

void CSongText::MakeTimedLyrics(const unsigned char* file, const CSmfTiming& timing, CSongDecoder* pDecoder,
                                const char* fileName, TimedLyrics& out)
{
    out.Clear();
    out.notes = Notes();
    out.singers = m_singers;
    out.nMelodyTrack = m_singers[0].nTrack;
    out.nMelodyChannel = m_singers[0].nChannel;
    SmfTextSpan spans[kMaxTitleLines];
    int nSpans = timing.m_nTitles;
    std::copy(timing.m_titles, timing.m_titles + nSpans, spans);
    const BOOL bXf = nSpans == 0 && timing.m_xfLine.nLen > 0;
    if (bXf) {
        spans[0] = XfField(file, timing.m_xfLine, kXfSongName);
        spans[1] = XfField(file, timing.m_xfLine, kXfPerformer);
        nSpans = 2;
    }
    std::string lines[kMaxTitleLines];
    for (int i = 0; i < nSpans; i++) {
        std::string value = TitleLineValue(reinterpret_cast<const char*>(file) + spans[i].nStart, spans[i].nLen);
        // XF writes a dash for a name it does not know.
        if (bXf && value == "-")
            value.clear();
        if (pDecoder)
            pDecoder->DecodeAside(value.data(), value.size(), lines[i]);
        else
            lines[i] = value;
    }
    SongNames names = ReadSongNames(lines, static_cast<size_t>(nSpans), fileName);
    out.strTitle = std::move(names.strTitle);
    out.strArtist = std::move(names.strArtist);
    for (size_t n : m_order) {
        const LineTimes& line = m_lineTimes[n];
        const Piece& a = m_pieces[line.nFirstPiece];
        const Piece& z = m_pieces[line.nLastPiece];
        size_t nText = out.strText.size();
        if (pDecoder)
            pDecoder->Decode(m_bytes.data() + a.nStart, z.nStart + z.nLen - a.nStart, out.strText);
        else
            out.strText.append(m_bytes, a.nStart, z.nStart + z.nLen - a.nStart);
        size_t nFirst = out.syllables.size();
        if (out.strText.size() > nText)
            MapSyllables(line, m_bytes.data() + a.nStart, pDecoder, out.strText, nText, out);
        out.lines.push_back({nText, out.strText.size() - nText, nFirst, out.syllables.size() - nFirst, line.nStart,
                             line.nEnd, line.nSingers});
    }
}
