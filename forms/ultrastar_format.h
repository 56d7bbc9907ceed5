// The UltraStar song (.txt) that singing games read: a header, then one line
// per sung note (beat, length, pitch, syllable), phrase ends, and "E". Written
// as version 1.0.0 of the format: UTF-8 without a byte-order mark, lines
// ended by LF alone, as the format asks of writers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The MIDI note number of pitch 0: middle C (C4), from which the format
// counts its half-steps.
const int kUltraStarPitchZero = 60;

struct UltraStarNote {
    int64_t nStart;        // microseconds on the song's clock, which its audio shares
    int64_t nEnd;
    int nPitch;            // MIDI note number
    std::string strText;   // UTF-8; empty for a melisma's further notes
    bool bLineEnd;         // a phrase ends after it
    int nPart = 0;         // of a duet, its part from 0 (P1); 0 in a song of one
};

struct UltraStarSong {
    std::string strTitle;    // UTF-8, like the rest
    std::string strArtist;
    std::string strAudio;    // the audio file's name, in the song's folder
    std::vector<UltraStarNote> notes;   // in the order they are sung, a duet's part after part
    // A duet's or a choir's singers, P1 to P9, each one's name; none for a song of one voice.
    std::vector<std::string> singers = {};
};

// The one tempo of a song's beats and each note's place on them. #GAP is
// always 0: beat 0 is the audio's first sample, the song's time 0.
struct UltraStarGrid {
    int nBpm = 0;                      // #BPM: a beat lasts 15 / nBpm seconds
    std::vector<int64_t> starts;       // per note, its first beat
    std::vector<int64_t> lengths;      // per note, at least 1
    double dWorstUs = 0;               // the farthest a note's start or end lies from its time
    double dWorstFreeUs = 0;           // the same without the ends that make room for a phrase end
};

// Chooses the beats of the notes. A karaoke file may change tempo while the
// format has one, so the beat need not be musical: the smallest #BPM from
// kUltraStarMinBpm up on which every start and end lies within
// kUltraStarFitUs of its time (the song's own grid when it keeps one, else a
// finer one: from #BPM 1500 up a beat lasts 10 ms or less, and rounding alone
// errs by 5 ms at most), and every end within kUltraStarToleranceUs; when
// none does, the #BPM up to kUltraStarMaxBpm that puts the farthest note
// nearest its time.
//
// The parts of a duet are placed each on its own, on one #BPM that fits them
// all. Each note lasts at least one beat and ends no later than the next starts:
// an end past the next note's start is taken as that start. The last note
// of a phrase ends at least a beat before the next phrase starts, so that
// the phrase end lies between the two; where the phrases are sung legato,
// that beat comes off the note's end, held to kUltraStarToleranceUs alone.
UltraStarGrid ChooseUltraStarGrid(const std::vector<UltraStarNote>& notes);

const int kUltraStarMinBpm = 100;
const int kUltraStarMaxBpm = 6000;
const int64_t kUltraStarFitUs = 5000;
const int64_t kUltraStarToleranceUs = 15000;

// Appends the song's whole .txt: #VERSION, #TITLE, #ARTIST, #MP3 and #AUDIO
// (both the audio file, #MP3 for the games that predate #AUDIO), #BPM, #GAP,
// the notes, a phrase end ("- beat", at the end of its last note) after each
// line but the last, and "E". A melisma's further notes read "~". Control
// characters in the texts become spaces, so that no value breaks its line.
// A duet (singers) names each part in #P1:, #P2:... as version 1.0.0 does and
// in #DUETSINGERP1:... as the players before it read, and gives each part's
// notes after its "P1", "P2"... line.
void WriteUltraStar(const UltraStarSong& song, std::string& out);
