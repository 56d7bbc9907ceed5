// The karaoke video's encoding, by FFmpeg's program (video_encoder.cpp): its
// libraries would add a hundred to what versaro-cli loads, for one call
// that the program makes as well, and its command line is stable across
// Debian's releases.
#pragma once

#include <atomic>
#include <cstdint>

// What came of an encoding.
enum VideoEncodeOutcome {
    kVideoEncoded,
    kVideoStopped,    // the stop flag was raised; the file is incomplete
    kVideoNoEncoder,  // FFmpeg could not be started
    kVideoFailed,     // FFmpeg ended with an error
};

struct VideoEncodeResult {
    VideoEncodeOutcome outcome;
    int nDetail;   // the system's error number of a start that failed, or FFmpeg's exit status
};

// Encodes `video` (H.264 and AAC, yuv420p, for any player) in the folder of
// the descriptor `folder` from its files `audio` and `ass`: the subtitles
// drawn by libass over a plain background of nWidth by nHeight, nLengthUs
// long, the audio's length. FFmpeg reaches the files through /proc by the
// folder's descriptor, whatever the folder's path holds. pStop, when raised,
// ends it.
VideoEncodeResult EncodeVideo(int folder, const char* audio, const char* ass, const char* video, int nWidth,
                              int nHeight, int64_t nLengthUs, const std::atomic<bool>* pStop);
