// Play times of the bytes of a Standard MIDI File: its tracks read as events,
// with the tempo map, so that a byte offset gives the time of its event, and
// the notes of a track on the same clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/types.h"

// A KAR information line ("@T..."): where its text lies in the file's bytes.
struct SmfTextSpan {
    size_t nStart;   // offset of the text after "@T"
    size_t nLen;
};

// The most "@T" lines kept of a file: past the title, the artist and a few
// credits, karaoke files write no names there.
const int kMaxTitleLines = 8;

// The fields of an XF song line, counted from its language.
enum XfLineField {
    kXfSongName = 1,
    kXfPerformer = 5,
};

// The field `n` of the XF song line `line` of `data`, without its colon; an
// empty span at the line's end when it has fewer fields.
SmfTextSpan XfField(const unsigned char* data, const SmfTextSpan& line, int n);

// A track chunk of the file: its index in file order and where its events lie.
struct SmfTrackSpan {
    int nTrack;
    size_t nBody;
    size_t nEnd;
    BOOL bOffsets;   // it holds an offset that was timed
};

// A note event: a note-on of velocity above 0 starts a note, a note-off or a
// note-on of velocity 0 ends one.
struct SmfNote {
    int64_t nTime;       // microseconds from the song's start
    uint8_t nChannel;    // 0 to 15
    uint8_t nKey;
    uint8_t nVelocity;   // 0 for a note's end
};

// Drums play on channel 10: no one sings them.
const int kDrumChannel = 9;

// Where the reading of a track's notes stands, so that it can go on from
// there: a new one stands at the track's start.
struct SmfNoteCursor {
    BOOL bBegun = FALSE;
    BOOL bEnd = FALSE;          // the track is read to its end, or to where it broke
    size_t nPos = 0;            // the next event's offset in the file
    uint64_t nTick = 0;         // the track's tick before that event
    int nRunning = 0;
    size_t nNextTempo = 0;      // the first change of the track's tempo map not yet in force
    uint64_t nTempoFrom = 0;    // the tempo in force: from this tick on,
    uint64_t nTempoAcc = 0;     // with the ticks times tempos up to it
    uint64_t nTempo = 0;
};

// Reads a file's structure and times byte offsets in it. One object serves
// many files; its working arrays keep their room between files.
class CSmfTiming {
public:
    // Gives each of `offsets` (in ascending order) the time in microseconds
    // from the song's start of the event whose bytes hold it, or of the last
    // event that starts before it. The times never go backwards. FALSE, and
    // no times, when the file has no MThd header or no readable track.
    //
    // A file whose structure breaks part-way (a truncated track, a chunk
    // length that does not fit) is read up to the break; offsets after it
    // take the time of the last event read.
    BOOL TimeOffsets(const unsigned char* data, size_t size, const uint64_t* offsets, size_t nOffsets,
                     int64_t* times);
    // The time of the event that holds offset `i` of those timed last, as it
    // was before the times were kept from going back: earlier than the time
    // given where words come again after others (as lyrics after the same
    // words as text, or on a later track).
    int64_t OwnTime(size_t i) const { return TickTime(m_eventTimes[i]); }
    // The track, in file order, of the event that holds offset `i`; -1 for one before any event.
    int OffsetTrack(size_t i) const { return m_eventTimes[i].nTrack; }

    // The first "@T" text events met while reading, in the file's own code:
    // by karaoke convention the song's title, its artist and credits.
    SmfTextSpan m_titles[kMaxTitleLines] = {};
    int m_nTitles = 0;
    // The first Yamaha XF song line met ("XFln:" text), after its colon: its
    // language, the song's name, composer, lyricist, arranger and performer,
    // each ended by a colon. XF files name their song there, not in "@T"
    // lines. nLen is 0 when there is none.
    SmfTextSpan m_xfLine = {};

    // The tracks of the file timed last, up to where its structure broke.
    const std::vector<SmfTrackSpan>& Tracks() const { return m_tracks; }
    // Its tracks are separate songs, each on its own clock.
    BOOL IsFormat2() const { return m_bFormat2; }

    // Appends the note events of a track of the file timed last (`data` as it
    // was given), but drums unless bDrums, in the track's order and timed on
    // its tempo map, from where `at` stands up to the first event that comes
    // after `nUntil`, and leaves `at` there. Gives the time where it stopped:
    // once the track is read to its end (nUntil at INT64_MAX), that of its
    // last event.
    int64_t ReadNotes(const unsigned char* data, const SmfTrackSpan& track, int64_t nUntil, SmfNoteCursor& at,
                      std::vector<SmfNote>& notes, BOOL bDrums = FALSE) const;
    // The time of the last note event of the file timed last, drums
    // included: where its music stops but for the notes' release, however
    // long its tracks go on after it. 0 for a file without notes. `room`
    // holds the notes of a track at a time.
    int64_t LastNoteTime(const unsigned char* data, std::vector<SmfNote>& room) const;

private:
    struct TempoChange {
        int nTrack;          // the track whose time it sets; 0 for every track but in format 2
        uint64_t nTick;
        uint32_t nOrder;     // reading order, so equal ticks keep the last one read
        uint32_t nTempo;     // microseconds per quarter note
        uint64_t nAcc;       // ticks times tempos from the track's start to here
    };
    struct EventTime {
        int nTrack;          // -1 before any event
        uint64_t nTick;
    };

    BOOL ReadTrack(const unsigned char* data, size_t body, size_t end, int nTrack);
    BOOL ReadMetaOrSysex(const unsigned char* data, size_t& pos, size_t end, int status, int nTrack, uint64_t tick,
                         BOOL& bEndOfTrack);
    uint64_t NextOffset() const;   // the first offset not yet given an event; UINT64_MAX for none
    void AssignUpTo(uint64_t offset, EventTime at);
    BOOL WantsWalk(const unsigned char* data, size_t body, size_t end) const;
    int64_t TickTime(const EventTime& at) const;
    uint64_t FirstTickAfter(int key, int64_t us) const;

    std::vector<TempoChange> m_tempos;
    std::vector<SmfTrackSpan> m_tracks;
    std::vector<EventTime> m_eventTimes;   // per offset, before the ticks become times
    const uint64_t* m_pOffsets = nullptr;
    size_t m_nOffsets = 0;
    size_t m_nNext = 0;                    // first offset not yet given an event
    EventTime m_last = {-1, 0};            // the last event read
    int m_nEvents = 0;
    BOOL m_bFormat2 = FALSE;               // tracks are separate songs, each with its own tempo map
    int m_nTicksPerQuarter = 0;            // 0 for SMPTE division
    int m_nFramesPerSecond = 0;
    int m_nTicksPerFrame = 0;
};
