// The singers of a song's text: the voices of its word tracks, the singers
// its marks or XF cue points name, or its backing vocals, and each one's
// syllables paired with the notes of a melody of its own.
#include "song/song_text.h"

#include <algorithm>
#include <cstring>

namespace {

SingerSet Bit(size_t i)
{
    return SingerSet(1) << i;
}

BOOL IsWordChar(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}

unsigned char Folded(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Whether two lines give the same words: their letters and digits alike,
// whatever their case, spaces and punctuation.
BOOL SameWords(const std::string& bytes, size_t a, size_t aEnd, size_t b, size_t bEnd)
{
    for (;;) {
        while (a < aEnd && !IsWordChar(static_cast<unsigned char>(bytes[a])))
            a++;
        while (b < bEnd && !IsWordChar(static_cast<unsigned char>(bytes[b])))
            b++;
        if (a == aEnd || b == bEnd)
            return a == aEnd && b == bEnd;
        if (Folded(static_cast<unsigned char>(bytes[a])) != Folded(static_cast<unsigned char>(bytes[b])))
            return FALSE;
        a++;
        b++;
    }
}

}  // namespace

size_t CSongText::FindVoices()
{
    m_tracks.clear();
    m_trackTimes.clear();
    // Most songs keep their words on one track: no voices to look for.
    int nTrack = -1;
    BOOL bTracks = FALSE;
    for (const LineTimes& line : m_lineTimes) {
        if (line.nCount == 0)
            continue;
        bTracks = bTracks || (nTrack >= 0 && m_syllables[line.nFirst].nTrack != nTrack);
        nTrack = m_syllables[line.nFirst].nTrack;
    }
    if (!bTracks)
        return 1;
    m_syllableStarts.clear();
    m_syllableEnds.clear();
    for (const LineTimes& line : m_lineTimes) {
        const size_t end = m_pieces[line.nLastPiece].nStart + m_pieces[line.nLastPiece].nLen;
        for (size_t i = 0; i < line.nCount; i++) {
            // A line is its first syllable's track's.
            m_tracks.push_back(m_syllables[line.nFirst].nTrack);
            m_trackTimes.push_back(m_syllables[line.nFirst + i].nOwnTime);
            m_syllableStarts.push_back(m_syllables[line.nFirst + i].nByte);
            m_syllableEnds.push_back(i + 1 < line.nCount ? m_syllables[line.nFirst + i + 1].nByte : end);
        }
    }
    return FindTrackVoices(m_tracks.data(), m_trackTimes.data(), m_bytes, m_syllableStarts.data(),
                           m_syllableEnds.data(), m_tracks.size(), m_voices);
}

BOOL CSongText::KeepLaterTracks()
{
    if (FindVoices() >= 2)
        return TRUE;
    m_pieces.resize(m_nTextPieces);
    m_syllables.resize(m_nTextSyllables);
    m_bytes.resize(m_nTextBytes);
    m_pieces.back().bLineEnd = m_bTextLineEnd;
    return FALSE;
}

BOOL CSongText::FindSingers(const unsigned char* file, size_t size, const CSmfTiming& timing)
{
    const size_t nVoices = FindVoices();
    if (nVoices >= 2) {
        m_singers.assign(nVoices, TimedSinger{std::string(), -1, -1});
        TimeVoices(timing);
        ShareLines();
        return TRUE;
    }
    size_t first[2] = {0, 0};
    if (!ReadMarks(file, size, timing) || SingersFromMarks(m_marks, m_sets, first) < 2)
        return FALSE;
    m_singers.assign(2, TimedSinger{std::string(), -1, -1});
    size_t k = 0;
    for (const LineTimes& line : m_lineTimes) {
        for (size_t i = 0; i < line.nCount; i++, k++) {
            Syllable& s = m_syllables[line.nFirst + i];
            s.nSingers = m_sets[k];
            for (size_t n = 0; n < 2; n++) {
                if (first[n] != k)
                    continue;
                // A mark in the words names its singer: "(BOY)", "GIRL:".
                size_t len = 0;
                const size_t at = m_bytes.find_first_not_of(' ', s.nByte);
                const size_t end = m_pieces[line.nLastPiece].nStart + m_pieces[line.nLastPiece].nLen;
                if (at < end && ReadSingerMark(m_bytes.data() + at, end - at, &len) != kMarkNone) {
                    const size_t word = m_bytes[at] == '(' || m_bytes[at] == '[' ? 1 : 0;
                    m_singers[n].strName = m_bytes.substr(at + word, len - 1 - word);
                }
            }
        }
    }
    return TRUE;
}

// Each track's words were held back to the end of the tracks before it: a
// voice's lines take their own times again, and end before its next line.
void CSongText::TimeVoices(const CSmfTiming& timing)
{
    size_t k = 0;
    for (LineTimes& line : m_lineTimes) {
        if (line.nCount == 0)
            continue;
        line.nVoice = m_voices[k];
        k += line.nCount;
        if (line.nVoice < 0) {
            line.nSingers = 1;
            continue;
        }
        line.nSingers = Bit(static_cast<size_t>(line.nVoice));
        for (size_t i = 0; i < line.nCount; i++) {
            Syllable& s = m_syllables[line.nFirst + i];
            // Never back within the line, which may hold the words of a later track.
            s.nTime = i > 0 ? std::max(s.nOwnTime, m_syllables[line.nFirst + i - 1].nTime) : s.nOwnTime;
            s.bOwnTime = TRUE;
            s.nSingers = line.nSingers;
        }
        TimeLine(line, timing.OwnTime(line.nEndTime));
    }
    for (size_t v = 0; v < m_singers.size(); v++)
        BoundByNextLines(static_cast<int>(v));
}

// A line both sing is in each one's track, at one time: the first holds it
// for both, and the other is written out no more.
void CSongText::ShareLines()
{
    for (size_t i = 0; i < m_lineTimes.size(); i++) {
        LineTimes& line = m_lineTimes[i];
        if (line.nVoice <= 0 || line.nCount == 0)
            continue;
        const size_t a = m_pieces[line.nFirstPiece].nStart;
        const size_t aEnd = m_pieces[line.nLastPiece].nStart + m_pieces[line.nLastPiece].nLen;
        for (size_t j = 0; j < m_lineTimes.size() && !line.bShared; j++) {
            LineTimes& other = m_lineTimes[j];
            if (other.nVoice < 0 || other.nVoice >= line.nVoice || other.bShared || other.nCount == 0
                || other.nStart < line.nStart - kNoteWindow || other.nStart > line.nStart + kNoteWindow)
                continue;
            const size_t b = m_pieces[other.nFirstPiece].nStart;
            const size_t bEnd = m_pieces[other.nLastPiece].nStart + m_pieces[other.nLastPiece].nLen;
            if (!SameWords(m_bytes, a, aEnd, b, bEnd))
                continue;
            line.bShared = TRUE;
            other.nSingers |= line.nSingers;
            // It ends before either voice's next line.
            other.nEnd = std::min(other.nEnd, line.nEnd);
            for (size_t s = 0; s < other.nCount; s++)
                m_syllables[other.nFirst + s].nSingers = other.nSingers;
        }
    }
}

BOOL CSongText::ReadMarks(const unsigned char* file, size_t size, const CSmfTiming& timing)
{
    m_marks.clear();
    BOOL bMarked = FALSE;
    // Every mark opens a parenthesis or a bracket, or ends with a colon.
    const BOOL bMayBeMarked = std::memchr(m_bytes.data(), '(', m_bytes.size()) || std::memchr(m_bytes.data(), '[', m_bytes.size())
                              || std::memchr(m_bytes.data(), ':', m_bytes.size());
    for (size_t n = 0; bMayBeMarked && n < m_lineTimes.size(); n++) {
        const LineTimes& line = m_lineTimes[n];
        const size_t end = m_pieces[line.nLastPiece].nStart + m_pieces[line.nLastPiece].nLen;
        for (size_t i = 0; i < line.nCount; i++) {
            // A mark begins a syllable, after any spaces.
            const size_t at = m_bytes.find_first_not_of(' ', m_syllables[line.nFirst + i].nByte);
            size_t len = 0;
            const SingerMark mark = at < end ? ReadSingerMark(m_bytes.data() + at, end - at, &len) : kMarkNone;
            bMarked = bMarked || mark != kMarkNone;
            m_marks.push_back(mark);
        }
    }
    if (bMarked)
        return TRUE;
    // XF writes its cue points beside the words.
    m_cueOffsets.clear();
    m_cueMarks.clear();
    for (const SmfTrackSpan& track : timing.Tracks()) {
        if (track.bOffsets)
            FindXfCues(file, track.nBody, track.nEnd, m_cueOffsets, m_cueMarks);
    }
    const size_t nCues = m_cueOffsets.size();
    m_cueTimes.resize(nCues);
    if (nCues == 0 || !m_cueTiming.TimeOffsets(file, size, m_cueOffsets.data(), nCues, m_cueTimes.data()))
        return FALSE;
    // Words with no room for a mark were not read for one.
    if (!bMayBeMarked) {
        for (const LineTimes& line : m_lineTimes)
            m_marks.resize(m_marks.size() + line.nCount, kMarkNone);
    }
    size_t c = 0;
    size_t k = 0;
    for (const LineTimes& line : m_lineTimes) {
        for (size_t i = 0; i < line.nCount; i++, k++) {
            const int64_t t = m_syllables[line.nFirst + i].nTime;
            for (; c < nCues && m_cueTimes[c] <= t; c++)
                m_marks[k] = m_cueMarks[c];
        }
    }
    return TRUE;
}

// A run opens with a parenthesis at a syllable's start and ends with the
// syllable that closes it, or with its line. One that begins while the
// lead holds a note, where no note of the lead begins, is sung by another voice.
BOOL CSongText::FindBacking()
{
    if (m_melody.Track() < 0 || m_bytes.find('(') == std::string::npos)
        return FALSE;
    BOOL bFound = FALSE;
    for (const LineTimes& line : m_lineTimes) {
        const size_t end = m_pieces[line.nLastPiece].nStart + m_pieces[line.nLastPiece].nLen;
        for (size_t i = 0; i < line.nCount; i++) {
            Syllable& s = m_syllables[line.nFirst + i];
            const size_t at = m_bytes.find_first_not_of(' ', s.nByte);
            size_t len = 0;
            if (at >= end || m_bytes[at] != '(' || !s.bOwnTime || ReadSingerMark(m_bytes.data() + at, end - at, &len) != kMarkNone
                || !IsOverHeldNote(m_melody.Notes(), s.nTime))
                continue;
            for (; i < line.nCount; i++) {
                Syllable& b = m_syllables[line.nFirst + i];
                b.nSingers = 2;
                const size_t next = i + 1 < line.nCount ? m_syllables[line.nFirst + i + 1].nByte : end;
                if (m_bytes.find(')', b.nByte) < next)
                    break;
            }
            bFound = TRUE;
        }
    }
    if (bFound)
        m_singers.resize(2, TimedSinger{std::string(), -1, -1});
    return bFound;
}

void CSongText::OrderSingers()
{
    m_order.clear();
    for (size_t i = 0; i < m_lineTimes.size(); i++) {
        if (!m_lineTimes[i].bShared)
            m_order.push_back(i);
    }
    if (m_singers.size() == 1) {
        for (LineTimes& line : m_lineTimes)
            line.nSingers = 1;
        return;
    }
    // Voices' lines come one track after another: they are written out in the order they are sung.
    std::stable_sort(m_order.begin(), m_order.end(),
                     [&](size_t a, size_t b) { return m_lineTimes[a].nStart < m_lineTimes[b].nStart; });
    std::vector<size_t> counts(m_singers.size(), 0);
    for (const LineTimes& line : m_lineTimes) {
        if (line.bShared)
            continue;
        for (size_t i = 0; i < line.nCount; i++) {
            for (size_t n = 0; n < counts.size(); n++)
                counts[n] += (m_syllables[line.nFirst + i].nSingers & Bit(n)) ? 1 : 0;
        }
    }
    const std::vector<size_t> numbers = LeadFirst(counts);
    std::vector<TimedSinger> singers(m_singers.size());
    for (size_t n = 0; n < numbers.size(); n++)
        singers[numbers[n]] = m_singers[n];
    m_singers.swap(singers);
    SingerSet before = 1;
    for (size_t n : m_order) {
        LineTimes& line = m_lineTimes[n];
        SingerSet set = 0;
        for (size_t i = 0; i < line.nCount; i++) {
            Syllable& s = m_syllables[line.nFirst + i];
            s.nSingers = Renumber(s.nSingers, numbers);
            set |= s.nSingers;
        }
        if (line.nCount == 0)
            set = before;
        line.nSingers = set;
        before = set;
    }
}

// The syllables each singer sings first (FirstSinger) are paired with the
// notes of a melody found for them alone, as the song's melody is found for
// all of its syllables; a syllable's further notes stop at the singer's next
// syllable of the line, and the line's last syllable of each singer ends
// with its notes.
void CSongText::PairSingers(const unsigned char* file, const CSmfTiming& timing)
{
    m_notes.clear();
    for (size_t n = 0; n < m_singers.size(); n++) {
        m_sungTimes.clear();
        m_sungLimits.clear();
        m_ownTimes.clear();
        m_sungSyllables.clear();
        for (const LineTimes& line : m_lineTimes) {
            if (line.bShared)
                continue;
            size_t last = line.nCount;
            for (size_t i = 0; i < line.nCount; i++) {
                if (FirstSinger(m_syllables[line.nFirst + i].nSingers) == n)
                    last = i;
            }
            for (size_t i = 0; i < line.nCount; i++) {
                const Syllable& s = m_syllables[line.nFirst + i];
                if (FirstSinger(s.nSingers) != n)
                    continue;
                m_sungSyllables.push_back(line.nFirst + i);
                m_sungTimes.push_back(s.nTime);
                m_sungLimits.push_back(i == last ? line.nEnd : INT64_MAX);
                if (s.bOwnTime)
                    m_ownTimes.push_back(s.nTime);
            }
        }
        if (m_sungTimes.empty())
            continue;
        m_melody.Pair(file, timing, m_ownTimes.data(), m_ownTimes.size(), m_sungTimes.data(), m_sungLimits.data(),
                      m_sungTimes.size());
        m_singers[n].nTrack = m_melody.Track();
        m_singers[n].nChannel = m_melody.Channel();
        const size_t base = m_notes.size();
        m_notes.insert(m_notes.end(), m_melody.Notes().begin(), m_melody.Notes().end());
        const std::vector<SyllableNotes>& paired = m_melody.Syllables();
        for (size_t k = 0; k < m_sungSyllables.size(); k++) {
            Syllable& s = m_syllables[m_sungSyllables[k]];
            const SyllableNotes notes = paired.empty() || !s.bOwnTime ? SyllableNotes{0, 0, -1} : paired[k];
            s.nFirstNote = base + notes.nFirst;
            s.nNotes = notes.nCount;
            s.nEnd = notes.nEnd;
        }
    }
    for (LineTimes& line : m_lineTimes) {
        if (line.bShared || line.nCount == 0)
            continue;
        // A syllable without notes lasts to its singer's next in the line, or to the line's end.
        int64_t end = INT64_MIN;
        for (size_t i = 0; i < line.nCount; i++) {
            Syllable& s = m_syllables[line.nFirst + i];
            const size_t n = FirstSinger(s.nSingers);
            size_t next = i + 1;
            while (next < line.nCount && FirstSinger(m_syllables[line.nFirst + next].nSingers) != n)
                next++;
            if (s.nNotes == 0)
                s.nEnd = next < line.nCount ? m_syllables[line.nFirst + next].nTime : line.nEnd;
            if (next == line.nCount)
                end = std::max(end, s.nEnd);
        }
        line.nEnd = end;
    }
}
