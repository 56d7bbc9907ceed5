// The backing track of a karaoke song: its MIDI played by FluidSynth through
// a General MIDI SoundFont and encoded by libsndfile as Ogg Vorbis (the
// UltraStar songs') or MP3 (MPEG layer III, the MP3+G pairs', through the
// LAME encoder that Debian's libsndfile 1.2 is built with), from the song's
// time 0 to its end, faster than real time. Linux only, and only in
// builds with VERSARO_ULTRASTAR; the core knows nothing of it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// What became of a render; the caller picks the words.
enum BackingTrackOutcome {
    kTrackWritten,
    kTrackNoSoundFont,   // the SoundFont would not load
    kTrackBadSong,       // FluidSynth does not read the bytes as a MIDI song
    kTrackWriteFailed,   // the file could not be made or written
    kTrackStopped,       // the stop flag was raised; the file is incomplete
};

// What a backing track is encoded as.
enum BackingTrackFormat {
    kTrackOggVorbis,
    kTrackMp3,
};

// The melody's share of its volume when the user names none: half its
// amplitude (6 dB down), loud enough to guide the singer, quiet enough that
// the singer's voice carries the tune.
const int kDefaultMelodyPercent = 50;

// No backing track is longer; a file whose notes reach further is cut there
// rather than filling the disk.
const int64_t kMaxTrackUs = 60LL * 60 * 1000000;

// How long the notes sound on after the song's last note event at most,
// for their release: the track ends once it falls quiet, or this after.
const int64_t kMaxReleaseUs = 3 * 1000000;

struct BackingTrackOptions {
    int nMelodyChannel = -1;                   // 0 to 15, or -1 for none
    int nMelodyPercent = kDefaultMelodyPercent;   // of the channel's amplitude, 0 to 100
    BackingTrackFormat nFormat = kTrackOggVorbis;
    const std::atomic<bool>* pStop = nullptr;  // checked between blocks
};

// Why the synthesizer cannot play: FluidSynth or libsndfile, loaded on the
// first call, is missing or lacks a function. nullptr when both are ready.
const char* SynthesizerMissing();

// TRUE when FluidSynth loads the file whole as a SoundFont, every sample
// read: one cut short, its header intact, fails here rather than in every
// song. A run asks before its first render, on the thread that starts the
// workers, which also readies FluidSynth for them: it sets up its tables as
// its first synthesizer is made.
bool SoundFontLoads(const char* path);

// The time of the song's last note event, drums included, on the clock of
// its notes; 0 for bytes that hold no note.
int64_t SongMusicEnd(const unsigned char* song, size_t size);

// Renders the Standard MIDI File in `song` with the SoundFont at
// `soundFont` to a new file at `path` (44.1 kHz stereo, in the options'
// format) and returns what
// became of it; *pnUs, when given, the length rendered. The track runs from
// the song's time 0 to its last note event (SongMusicEnd), or to where the
// synthesizer's player ends when that comes first, then for the notes'
// release: a song whose tracks go on long after their notes does not end
// in minutes of silence, and one that the player reads only in part is as
// long as what it played, which the caller compares with the sung notes.
// The melody channel plays at its percent of the song's own volume:
// FluidSynth sends every track's events on a channel to that one channel of
// the synthesizer, so a MIDI channel is all it can tell apart, and other
// tracks on the melody's channel follow it.
//
// Each song gets a synthesizer of its own, so that a song always gives the
// same samples whatever was rendered before: one that went on from an
// earlier song would start it at another phase of its clock. The SoundFont
// loads each time, whole, its samples shared with the synthesizers of
// other threads that hold it. Threads may render side by side.
BackingTrackOutcome RenderBackingTrack(const char* soundFont, const unsigned char* song, size_t size,
                                       const BackingTrackOptions& options, const char* path,
                                       int64_t* pnUs = nullptr);
