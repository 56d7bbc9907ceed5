// versaro-cli --ultrastar=DIR [FOLDER]: the songs of FOLDER as UltraStar song
// folders in DIR, each a .txt and its backing track, rendered on every
// processor; with --mp3g=DIR as MP3+G songs, each an .mp3 backing track and
// its .cdg graphics. Only in builds with VERSARO_ULTRASTAR.
#pragma once

#include <string>

#include "base/types.h"
#include "cli/cli_texts.h"
#include "forms/song_options.h"
#include "render/backing_track.h"
#include "render/song_folder.h"
#include "runner/extraction_job.h"

// Where Debian's General MIDI SoundFont packages point their default.
const char kDefaultSoundFont[] = "/usr/share/sounds/sf2/default-GM.sf2";

// What a run of rendered songs writes for each song.
enum SongOutput {
    kOutputSongFolders,   // --ultrastar: UltraStar song folders
    kOutputPairs,         // --mp3g: MP3+G songs for karaoke hosts
    kOutputVideos,        // --video: karaoke videos
};

struct UltraStarRequest {
    const char* dir = nullptr;              // --ultrastar=DIR, --mp3g=DIR or --video=DIR; null when not asked
    SongOutput output = kOutputSongFolders;
    VideoOptions video;                     // --video-size
    bool bZip = false;                      // --zip: each MP3+G song as one .zip
    std::string strSoundFont = kDefaultSoundFont;
    int nMelodyPercent = kDefaultMelodyPercent;   // --melody-volume
    int nJobs = 0;                          // --jobs; 0 for one per processor
    const char* onlyOption = nullptr;       // the first option given that only --ultrastar takes
};

// TRUE when `arg` is one of --ultrastar's options, taken into `request`; then
// *pBad is kCliTexts, or the bad-usage text for its value.
BOOL ParseUltraStarOption(char* arg, UltraStarRequest& request, CliText* pBad, const char** pValue);

// Runs from the folder as typed (the working directory when null). `options`
// gives the code of words that are not UTF-8. Returns the exit status: 0, 1
// after an error message, 2 for a refused start, 130 when interrupted.
int RunUltraStar(const UltraStarRequest& request, const char* folder, BOOL bSubfolders, OverwritePolicy policy,
                 const SongOptions& options);
