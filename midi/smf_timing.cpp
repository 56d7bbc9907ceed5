// Standard MIDI File timing: chunks, events with running status, sysex and
// meta events, the tempo map, and byte offsets matched to their events.
//
// Tracks are read in file order. A track is read event by event when it holds
// an offset to time, a tempo event or a wanted "@T" line; any other track
// changes no time and is passed over by its chunk length.
#include "midi/smf_timing.h"

#include <algorithm>
#include <cstring>

namespace {

const uint32_t kDefaultTempo = 500000;     // microseconds per quarter note until the first FF 51
// Ticks stop growing here (about 2,000 hours at 480 per quarter note), so
// that the products of ticks and tempos always fit 64 bits.
const uint64_t kMaxTick = 0xFFFFFFFFull;
const int kMetaText = 0x01;
const int kMetaEndOfTrack = 0x2F;
const int kMetaTempo = 0x51;
// SMPTE division -29 is 30-frame drop-frame time: 29.97 frames per second.
const int kDropFrame = 29;

uint32_t Be32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

uint32_t Le32(const unsigned char* p)
{
    return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

unsigned Be16(const unsigned char* p)
{
    return (unsigned(p[0]) << 8) | p[1];
}

// A variable-length quantity of at most four bytes, all before `end`.
BOOL ReadVlq(const unsigned char* data, size_t& pos, size_t end, uint32_t& value)
{
    value = 0;
    for (int i = 0; i < 4 && pos < end; i++) {
        unsigned char b = data[pos++];
        value = (value << 7) | (b & 0x7Fu);
        if (!(b & 0x80))
            return TRUE;
    }
    return FALSE;
}

// Chunk tags are four printable ASCII characters; anything else means the
// previous chunk's length was wrong.
BOOL IsChunkTag(const unsigned char* p)
{
    for (int i = 0; i < 4; i++)
        if (p[i] < 0x20 || p[i] > 0x7E)
            return FALSE;
    return TRUE;
}

// Where "MThd" starts: at the file's start, or inside a RIFF MIDI (RMID) file's data chunk.
size_t FindHeader(const unsigned char* data, size_t size)
{
    if (size >= 4 && std::memcmp(data, "MThd", 4) == 0)
        return 0;
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "RMID", 4) != 0)
        return SIZE_MAX;
    size_t pos = 12;
    while (size - pos >= 8) {
        uint64_t len = Le32(data + pos + 4);
        if (std::memcmp(data + pos, "data", 4) == 0)
            return size - pos >= 12 && std::memcmp(data + pos + 8, "MThd", 4) == 0 ? pos + 8 : SIZE_MAX;
        if (len + (len & 1) > size - pos - 8)
            break;
        pos += 8 + static_cast<size_t>(len + (len & 1));
    }
    return SIZE_MAX;
}

// An event's delta time, added to `tick`; FALSE when it runs past the track.
// Ticks are held to kMaxTick where they are used (see ClampTick).
inline BOOL ReadDelta(const unsigned char* data, size_t& pos, size_t end, uint64_t& tick)
{
    uint32_t delta;
    if (data[pos] < 0x80) {
        delta = data[pos++];
    } else {
        if (!ReadVlq(data, pos, end, delta))
            return FALSE;
        tick = std::min(tick, kMaxTick);
    }
    tick += delta;
    return pos < end;
}

// A track's running tick, held to kMaxTick. Holding it once where it is used
// gives what holding it at every event would: adding a delta to a tick
// already past the limit leaves it past. Multi-byte deltas hold it as they
// are read, so that between two holds it grows by at most 127 an event and
// never wraps.
inline uint64_t ClampTick(uint64_t tick)
{
    return std::min(tick, kMaxTick);
}

// An event's status byte, or the running status when its data byte comes
// first; FALSE when there is neither.
inline BOOL ReadStatus(const unsigned char* data, size_t& pos, int& running, int& status)
{
    status = data[pos];
    if (status & 0x80) {
        pos++;
        // Meta and sysex events leave running status alone: files that
        // lean on it after a lyric event are common enough.
        if (status < 0xF0)
            running = status;
        return TRUE;
    }
    status = running;
    return running != 0;
}

// The data bytes of a channel event; FALSE when they run past the track.
inline BOOL SkipChannelData(size_t& pos, size_t end, int status)
{
    size_t nData = (status & 0xE0) == 0xC0 ? 1 : 2;
    if (end - pos < nData)
        return FALSE;
    pos += nData;
    return TRUE;
}

// The head of a meta event (its FF read: the type, then the length) or of a
// sysex (the length; its type is -1), leaving `pos` at the body. FALSE for
// any other status, or when the body runs past the track. Always inlined:
// as a call it cost half a percent of a run of every form.
__attribute__((always_inline)) inline BOOL ReadMetaOrSysexHead(const unsigned char* data, size_t& pos, size_t end,
                                                               int status, int& type, uint32_t& len)
{
    type = -1;
    if (status == 0xFF) {
        if (pos >= end)
            return FALSE;
        type = data[pos++];
    } else if (status != 0xF0 && status != 0xF7) {
        return FALSE;
    }
    return ReadVlq(data, pos, end, len) && end - pos >= len;
}

// Passes over a meta event (its FF read) or a sysex, and sets bEndOfTrack at
// FF 2F; FALSE for any other status, or when the event runs past the track.
inline BOOL SkipMetaOrSysex(const unsigned char* data, size_t& pos, size_t end, int status, BOOL& bEndOfTrack)
{
    int type;
    uint32_t len;
    if (!ReadMetaOrSysexHead(data, pos, end, status, type, len))
        return FALSE;
    pos += len;
    bEndOfTrack = type == kMetaEndOfTrack;
    return TRUE;
}

// The data bytes of a channel event, by the status's high four bits: one for
// program change and channel pressure (Cx, Dx), two for the others.
const unsigned char kChannelDataBytes[16] = {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 1, 1, 2, 0};

// Reads events from `p` while each starts before `pStop`, which lies at least
// seven bytes (four delta bytes, a status and two data bytes, or a meta
// event's status, type and length) before the track's end `pEnd`: none needs
// a bounds check of its own but for a meta event's text. It reads the events
// that change no time and no title: channel events, and meta events of a
// one-byte length but tempo changes, the end of the track and, while titles
// are wanted, "@T" text. It stops before any other event, or a delta of more
// than four bytes, with none of it read: the careful reading takes it. Gives
// where it stopped.
inline const unsigned char* ReadCommonEvents(const unsigned char* p, const unsigned char* pStop,
                                             const unsigned char* pEnd, BOOL bTitlesWanted, uint64_t& tickOut,
                                             int& runningOut, int& nEventsOut)
{
    uint64_t tick = tickOut;
    int running = runningOut;
    int nEvents = 0;
    while (p < pStop) {
        const unsigned char* q = p;
        uint32_t delta = *q++;
        if (delta & 0x80) {
            delta &= 0x7F;
            unsigned b;
            int n = 1;
            do {
                b = *q++;
                delta = (delta << 7) | (b & 0x7Fu);
            } while ((b & 0x80) && ++n < 4);
            if (b & 0x80)
                break;
            tick = std::min(tick, kMaxTick);
        }
        int status = *q;
        if (status < 0x80) {
            if (running == 0)
                break;
            status = running;
        } else if (status < 0xF0) {
            running = status;
            q++;
        } else {
            if (status != 0xFF)
                break;
            const int type = q[1];
            const size_t len = q[2];
            const unsigned char* body = q + 3;
            if (len >= 0x80 || type == kMetaTempo || type == kMetaEndOfTrack || len > static_cast<size_t>(pEnd - body)
                || (type == kMetaText && bTitlesWanted && len >= 2
                    && ((body[0] == '@' && body[1] == 'T') || (body[0] == 'X' && body[1] == 'F'))))
                break;
            p = body + len;
            tick += delta;
            nEvents++;
            continue;
        }
        p = q + kChannelDataBytes[status >> 4];
        tick += delta;
        nEvents++;
    }
    tickOut = tick;
    runningOut = running;
    nEventsOut += nEvents;
    return p;
}

}  // namespace

SmfTextSpan XfField(const unsigned char* data, const SmfTextSpan& line, int n)
{
    size_t start = line.nStart;
    const size_t end = line.nStart + line.nLen;
    for (int i = 0; i < n && start < end; i++) {
        const void* colon = std::memchr(data + start, ':', end - start);
        start = colon ? static_cast<size_t>(static_cast<const unsigned char*>(colon) - data) + 1 : end;
    }
    const void* colon = start < end ? std::memchr(data + start, ':', end - start) : nullptr;
    size_t stop = colon ? static_cast<size_t>(static_cast<const unsigned char*>(colon) - data) : end;
    return {start, stop - start};
}

uint64_t CSmfTiming::NextOffset() const
{
    return m_nNext < m_nOffsets ? m_pOffsets[m_nNext] : UINT64_MAX;
}

void CSmfTiming::AssignUpTo(uint64_t offset, EventTime at)
{
    while (m_nNext < m_nOffsets && m_pOffsets[m_nNext] < offset)
        m_eventTimes[m_nNext++] = at;
}

// A track needs reading when it holds an offset still to time, or the bytes of
// a tempo event, or of an "@T" or XF text event while titles are wanted.
BOOL CSmfTiming::WantsWalk(const unsigned char* data, size_t body, size_t end) const
{
    if (m_nNext < m_nOffsets && m_pOffsets[m_nNext] < end)
        return TRUE;
    const unsigned char* p = data + body;
    const unsigned char* stop = data + end;
    while (stop - p >= 2) {
        p = static_cast<const unsigned char*>(std::memchr(p, 0xFF, static_cast<size_t>(stop - p - 1)));
        if (!p)
            return FALSE;
        if (p[1] == kMetaTempo)
            return TRUE;
        if (p[1] == kMetaText && m_nTitles < kMaxTitleLines && stop - p >= 5
            && ((p[3] == '@' && p[4] == 'T') || (p[3] == 'X' && p[4] == 'F')))
            return TRUE;
        p++;
    }
    return FALSE;
}

// A meta event (FF, type, length) or a sysex (F0 or F7, length): notes a tempo
// change, an "@T" line or an XF song line, and sets bEndOfTrack at FF 2F. FALSE for any other
// status, or when the event runs past the track.
inline BOOL CSmfTiming::ReadMetaOrSysex(const unsigned char* data, size_t& pos, size_t end, int status, int nTrack,
                                        uint64_t tick, BOOL& bEndOfTrack)
{
    int type;
    uint32_t len;
    if (!ReadMetaOrSysexHead(data, pos, end, status, type, len))
        return FALSE;
    const unsigned char* body = data + pos;
    if (type == kMetaTempo && len >= 3) {
        uint32_t tempo = (uint32_t(body[0]) << 16) | (uint32_t(body[1]) << 8) | body[2];
        m_tempos.push_back({m_bFormat2 ? nTrack : 0, tick, static_cast<uint32_t>(m_tempos.size()), tempo, 0});
    } else if (type == kMetaText && len >= 2 && body[0] == '@' && body[1] == 'T' && m_nTitles < kMaxTitleLines) {
        m_titles[m_nTitles++] = {pos + 2, len - 2};
    } else if (type == kMetaText && len >= 5 && m_xfLine.nLen == 0 && std::memcmp(body, "XFln:", 5) == 0) {
        m_xfLine = {pos + 5, len - 5};
    }
    pos += len;
    bEndOfTrack = type == kMetaEndOfTrack;
    return TRUE;
}

// Reads the events of one track body; FALSE where its structure breaks.
//
// Most events change no time and no title, and hold no offset still to
// time: they are read by ReadCommonEvents, and the loop stops for nothing
// else until the byte after the next offset (`stop`). The track's tick and
// count live in locals until the track ends.
BOOL CSmfTiming::ReadTrack(const unsigned char* data, size_t pos, size_t end, int nTrack)
{
    // Offsets before the track's first event belong to the last event before it.
    if (pos < end)
        AssignUpTo(pos, m_last);
    uint64_t tick = 0;
    int running = 0;
    int nEvents = 0;
    uint64_t next = NextOffset();
    size_t stop = next < end ? static_cast<size_t>(next) + 1 : end;
    BOOL bWhole = TRUE;
    while (pos < end) {
        const size_t fastStop = std::min(stop, end - std::min<size_t>(end, 6));
        if (pos < fastStop)
            pos = static_cast<size_t>(ReadCommonEvents(data + pos, data + fastStop, data + end,
                                                       m_nTitles < kMaxTitleLines, tick, running, nEvents)
                                      - data);
        if (pos < stop) {
            const uint64_t tickBefore = tick;
            int status;
            BOOL bEndOfTrack = FALSE;
            if (!ReadDelta(data, pos, end, tick) || !ReadStatus(data, pos, running, status)
                || !(status < 0xF0 ? SkipChannelData(pos, end, status)
                                   : ReadMetaOrSysex(data, pos, end, status, nTrack, ClampTick(tick), bEndOfTrack))) {
                tick = tickBefore;
                bWhole = FALSE;
                break;
            }
            nEvents++;
            if (bEndOfTrack) {
                if (next < pos)
                    AssignUpTo(pos, {nTrack, ClampTick(tick)});
                break;
            }
        }
        if (next < pos) {
            AssignUpTo(pos, {nTrack, ClampTick(tick)});
            next = NextOffset();
            stop = next < end ? static_cast<size_t>(next) + 1 : end;
        }
    }
    if (nEvents > 0)
        m_last = {nTrack, ClampTick(tick)};
    m_nEvents += nEvents;
    return bWhole;
}

int64_t CSmfTiming::TickTime(const EventTime& at) const
{
    if (at.nTrack < 0)
        return 0;
    if (m_nTicksPerQuarter == 0) {
        if (m_nFramesPerSecond == kDropFrame)
            return static_cast<int64_t>(at.nTick * 1001 * 100 / (uint64_t(m_nTicksPerFrame) * 3));
        uint64_t perSecond = static_cast<uint64_t>(m_nFramesPerSecond) * m_nTicksPerFrame;
        return static_cast<int64_t>(at.nTick * 1000000 / perSecond);
    }

    // The last tempo change of the event's map at or before its tick.
    int key = m_bFormat2 ? at.nTrack : 0;
    auto after = std::upper_bound(m_tempos.begin(), m_tempos.end(), std::make_pair(key, at.nTick),
                                  [](const std::pair<int, uint64_t>& k, const TempoChange& t) {
                                      return k.first != t.nTrack ? k.first < t.nTrack : k.second < t.nTick;
                                  });
    uint64_t num;
    if (after == m_tempos.begin() || (after - 1)->nTrack != key) {
        num = at.nTick * kDefaultTempo;
    } else {
        const TempoChange& t = *(after - 1);
        num = t.nAcc + (at.nTick - t.nTick) * t.nTempo;
    }
    return static_cast<int64_t>(num / m_nTicksPerQuarter);
}

BOOL CSmfTiming::TimeOffsets(const unsigned char* data, size_t size, const uint64_t* offsets, size_t nOffsets,
                             int64_t* times)
{
    m_tempos.clear();
    m_tracks.clear();
    m_eventTimes.assign(nOffsets, EventTime{-1, 0});
    m_pOffsets = offsets;
    m_nOffsets = nOffsets;
    m_nNext = 0;
    m_last = {-1, 0};
    m_nEvents = 0;
    m_nTitles = 0;
    m_xfLine = {0, 0};

    size_t pos = FindHeader(data, size);
    if (pos == SIZE_MAX || size - pos < 14)
        return FALSE;
    uint64_t headerLen = Be32(data + pos + 4);
    if (headerLen < 6 || headerLen > size - pos - 8)
        return FALSE;
    m_bFormat2 = Be16(data + pos + 8) == 2;
    unsigned division = Be16(data + pos + 12);
    if (division & 0x8000) {
        m_nTicksPerQuarter = 0;
        m_nFramesPerSecond = 256 - static_cast<int>(division >> 8);
        m_nTicksPerFrame = static_cast<int>(division & 0xFF);
        if (m_nTicksPerFrame == 0)
            return FALSE;
    } else {
        m_nTicksPerQuarter = static_cast<int>(division);
        if (m_nTicksPerQuarter == 0)
            return FALSE;
    }
    pos += 8 + static_cast<size_t>(headerLen);

    int nTrack = 0;
    int nReadable = 0;
    while (size - pos >= 8 && IsChunkTag(data + pos)) {
        size_t body = pos + 8;
        uint64_t len = Be32(data + pos + 4);
        BOOL bTruncated = len > size - body;
        size_t end = bTruncated ? size : body + static_cast<size_t>(len);
        if (std::memcmp(data + pos, "MTrk", 4) == 0) {
            BOOL bWhole;
            m_tracks.push_back({nTrack, body, end, m_nNext < m_nOffsets && m_pOffsets[m_nNext] < end});
            if (WantsWalk(data, body, end)) {
                int nBefore = m_nEvents;
                bWhole = ReadTrack(data, body, end, nTrack);
                if (m_nEvents > nBefore)
                    nReadable++;
            } else {
                bWhole = !bTruncated;
                if (bWhole)
                    nReadable++;
            }
            nTrack++;
            if (!bWhole)
                break;
        }
        if (bTruncated)
            break;
        pos = end;
    }
    if (nReadable == 0)
        return FALSE;
    AssignUpTo(UINT64_MAX, m_last);

    std::sort(m_tempos.begin(), m_tempos.end(), [](const TempoChange& a, const TempoChange& b) {
        if (a.nTrack != b.nTrack)
            return a.nTrack < b.nTrack;
        return a.nTick != b.nTick ? a.nTick < b.nTick : a.nOrder < b.nOrder;
    });
    for (size_t i = 0; i < m_tempos.size(); i++) {
        TempoChange& t = m_tempos[i];
        if (i == 0 || m_tempos[i - 1].nTrack != t.nTrack)
            t.nAcc = t.nTick * kDefaultTempo;
        else
            t.nAcc = m_tempos[i - 1].nAcc + (t.nTick - m_tempos[i - 1].nTick) * m_tempos[i - 1].nTempo;
    }

    int64_t latest = 0;
    for (size_t i = 0; i < nOffsets; i++) {
        latest = std::max(latest, TickTime(m_eventTimes[i]));
        times[i] = latest;
    }
    return TRUE;
}

// The first tick of a tempo map whose time comes after `us`; UINT64_MAX when
// none does before the ticks stop. Times grow with ticks, by each tempo's
// steps, and stand still under a tempo of 0.
uint64_t CSmfTiming::FirstTickAfter(int key, int64_t us) const
{
    if (us == INT64_MAX)
        return UINT64_MAX;
    if (us < 0)
        return 0;
    if (m_nTicksPerQuarter == 0) {
        // Time is in proportion to ticks: the first tick past is found by halves.
        uint64_t lo = 0;
        uint64_t hi = kMaxTick + 1;
        while (lo < hi) {
            uint64_t mid = lo + (hi - lo) / 2;
            if (TickTime({key, mid}) > us)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo > kMaxTick ? UINT64_MAX : lo;
    }
    // The first tick whose ticks times tempos reach this.
    const uint64_t target = (static_cast<uint64_t>(us) + 1) * static_cast<uint64_t>(m_nTicksPerQuarter);
    uint64_t from = 0;
    uint64_t acc = 0;
    uint32_t tempo = kDefaultTempo;
    auto t = std::lower_bound(m_tempos.begin(), m_tempos.end(), key,
                              [](const TempoChange& c, int k) { return c.nTrack < k; });
    for (;; ++t) {
        const BOOL bLast = t == m_tempos.end() || t->nTrack != key;
        const uint64_t to = bLast ? kMaxTick + 1 : t->nTick;
        if (acc >= target)
            return from;
        if (tempo > 0) {
            const uint64_t tick = from + (target - acc + tempo - 1) / tempo;
            if (tick < to)
                return tick;
        }
        if (bLast)
            return UINT64_MAX;
        from = t->nTick;
        acc = t->nAcc;
        tempo = t->nTempo;
    }
}

// Most events are a one-byte delta and a channel event: they are read, as in
// ReadCommonEvents, with no bound checked but once, while seven bytes remain;
// anything else with every bound checked. Only the note events are timed,
// each on the tempo in force at its tick, passed as the ticks grow.
int64_t CSmfTiming::ReadNotes(const unsigned char* data, const SmfTrackSpan& track, int64_t nUntil,
                              SmfNoteCursor& at, std::vector<SmfNote>& notes, BOOL bDrums) const
{
    const int key = m_bFormat2 ? track.nTrack : 0;
    if (!at.bBegun) {
        at = SmfNoteCursor();
        at.bBegun = TRUE;
        at.nPos = track.nBody;
        at.nNextTempo = static_cast<size_t>(
            std::lower_bound(m_tempos.begin(), m_tempos.end(), key,
                             [](const TempoChange& t, int k) { return t.nTrack < k; })
            - m_tempos.begin());
        at.nTempo = kDefaultTempo;
    }
    auto next = m_tempos.begin() + static_cast<std::ptrdiff_t>(at.nNextTempo);
    const auto tempoEnd = std::upper_bound(next, m_tempos.end(), key,
                                           [](int k, const TempoChange& t) { return k < t.nTrack; });
    uint64_t from = at.nTempoFrom;
    uint64_t acc = at.nTempoAcc;
    uint64_t tempo = at.nTempo;
    uint64_t until = next == tempoEnd ? UINT64_MAX : next->nTick;
    auto timeOf = [&](uint64_t tick) {
        if (m_nTicksPerQuarter == 0)
            return TickTime({track.nTrack, tick});
        while (tick >= until) {
            from = next->nTick;
            acc = next->nAcc;
            tempo = next->nTempo;
            ++next;
            until = next == tempoEnd ? UINT64_MAX : next->nTick;
        }
        return static_cast<int64_t>((acc + (tick - from) * tempo) / static_cast<uint64_t>(m_nTicksPerQuarter));
    };
    // The cursor is left before the event it stopped at, with the tempo in force there.
    auto stop = [&](const unsigned char* p, uint64_t tick, int running, BOOL bEnd) {
        const int64_t time = timeOf(ClampTick(tick));
        at.bEnd = bEnd;
        at.nPos = static_cast<size_t>(p - data);
        at.nTick = tick;
        at.nRunning = running;
        at.nNextTempo = static_cast<size_t>(next - m_tempos.begin());
        at.nTempoFrom = from;
        at.nTempoAcc = acc;
        at.nTempo = tempo;
        return time;
    };
    const uint64_t stopTick = FirstTickAfter(key, nUntil);
    const unsigned char* p = data + at.nPos;
    const unsigned char* const end = data + track.nEnd;
    const unsigned char* const fastStop = end - std::min<size_t>(track.nEnd - track.nBody, 6);
    uint64_t tick = at.nTick;
    int running = at.nRunning;
    if (at.bEnd)
        return stop(p, tick, running, TRUE);
    while (p < end) {
        const unsigned char* const begin = p;
        const uint64_t tickBefore = tick;
        const int runningBefore = running;
        int status;
        if (p < fastStop && *p < 0x80 && (p[1] >= 0x80 ? p[1] < 0xF0 : running != 0)) {
            tick += *p++;
            if (*p >= 0x80)
                running = *p++;
            status = running;
        } else {
            size_t pos = static_cast<size_t>(p - data);
            BOOL bEndOfTrack = FALSE;
            if (!ReadDelta(data, pos, track.nEnd, tick) || !ReadStatus(data, pos, running, status)
                || (status >= 0xF0 && (!SkipMetaOrSysex(data, pos, track.nEnd, status, bEndOfTrack) || bEndOfTrack))
                || (status < 0xF0 && track.nEnd - pos < kChannelDataBytes[status >> 4]))
                return stop(begin, tick, running, TRUE);
            p = data + pos;
            if (status >= 0xF0)
                continue;
        }
        const unsigned char* event = p;
        p += kChannelDataBytes[status >> 4];
        if (ClampTick(tick) >= stopTick)
            return stop(begin, tickBefore, runningBefore, FALSE);
        if ((status & 0xE0) != 0x80 || (!bDrums && (status & 0x0F) == kDrumChannel))
            continue;
        notes.push_back({timeOf(ClampTick(tick)), static_cast<uint8_t>(status & 0x0F),
                         static_cast<uint8_t>(event[0] & 0x7F),
                         static_cast<uint8_t>((status & 0xF0) == 0x90 ? event[1] & 0x7F : 0)});
    }
    return stop(p, tick, running, TRUE);
}

int64_t CSmfTiming::LastNoteTime(const unsigned char* data, std::vector<SmfNote>& room) const
{
    int64_t last = 0;
    for (const SmfTrackSpan& track : m_tracks) {
        room.clear();
        SmfNoteCursor at;
        ReadNotes(data, track, INT64_MAX, at, room, TRUE);
        // A track's notes come in its order, which is the order of their times.
        if (!room.empty())
            last = std::max(last, room.back().nTime);
    }
    return last;
}
