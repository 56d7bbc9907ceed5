// UltraStar song folders: DIR/<name>/ holding <name>.txt and <name>.ogg, made
// in a temporary folder beside it and renamed into place once both files are
// whole, so that a stopped or killed run never leaves a song folder half
// written under its name. MP3+G songs for karaoke hosts, DIR/<name>.mp3 and
// DIR/<name>.cdg, are made the same way and moved into DIR once both are whole.
#pragma once

#include <sys/stat.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>

#include "forms/cdg_format.h"
#include "forms/ultrastar_format.h"
#include "platform/temp_name.h"
#include "render/backing_track.h"

enum SongFolderOutcome {
    kSongWritten,
    kSongExists,        // something bears the name already; IsComplete tells whether it is a song
    kSongNoSoundFont,
    kSongBadSong,       // FluidSynth does not read the song
    kSongWriteFailed,
    kSongStopped,
    kSongCut,           // the backing track ends before the last sung note
    kSongFolderMoved,   // the temporary folder was moved, removed or replaced while the song was written
    kSongNoEncoder,     // the video encoder could not start (nError its error) or failed (-nError its exit status)
};

// A karaoke video's picture.
struct VideoOptions {
    int nWidth = 1280;
    int nHeight = 720;
    int64_t nOffset = 0;   // every time of the words moved by this many microseconds, as in the .ass
};

struct SongFolderResult {
    SongFolderOutcome outcome;
    int nError;             // the system's error number of a write that failed, else 0
    int64_t nTrackUs = 0;   // of kSongCut: where the backing track ends,
    int64_t nSungUs = 0;    // and where the last sung note does
};

struct SongFolderOptions {
    std::string strSoundFont;
    BackingTrackOptions track;   // the melody's channel and volume, and the stop flag
    bool bReplace = false;       // a folder that bears the name is replaced whole
    bool bZip = false;           // an MP3+G song as one .zip of its two files
};

// The song folders of one run in one folder DIR. Threads may write songs
// side by side.
class CSongFolders {
public:
    // `dir`: the folder DIR, which exists.
    explicit CSongFolders(const std::string& dir);

    // TRUE when DIR/<name> is a whole song folder: its .txt closed by its "E"
    // line and its .ogg not empty. Only this program's own folders, made whole
    // before they take the name, or a copy of one, are.
    bool IsComplete(const std::string& name) const;

    // Writes the song folder `name` (a SafeFolderName): the song's .txt, its
    // audio named <name>.ogg, and that .ogg rendered from the MIDI `bytes`.
    // A song whose backing track would end before its last sung note, as
    // the synthesizer reads less of the file or as the note comes after
    // kMaxTrackUs, gets no folder: kSongCut.
    // Before its first song the temporary folders that killed runs left in
    // DIR go, as temporary files do (temp_name.h). The files are written
    // through the temporary folder made, wherever it is moved: a folder that
    // does not bear its name to the end is kSongFolderMoved, and its files go.
    SongFolderResult Write(const std::string& name, UltraStarSong song, const unsigned char* bytes, size_t size,
                           const SongFolderOptions& options);

    // TRUE when DIR/<name>.mp3 and DIR/<name>.cdg are a whole MP3+G song:
    // the audio not empty and the graphics whole packets; with bZip, when
    // DIR/<name>.zip is a whole .zip.
    bool IsCompletePair(const std::string& name, bool bZip) const;

    // Writes the MP3+G song `name`: its backing track rendered from the MIDI
    // `bytes` as DIR/<name>.mp3 (options.track asks for MP3), and `timed`
    // drawn as DIR/<name>.cdg for as long as the track lasts. The graphics
    // take their name first, so that a host that finds the .mp3 finds the
    // pair; with options.bZip the two go into DIR/<name>.zip alone.
    // Outcomes as Write's.
    SongFolderResult WritePair(const std::string& name, const TimedLyrics& timed, const CdgOptions& cdg,
                               const unsigned char* bytes, size_t size, const SongFolderOptions& options);

    // TRUE when DIR/<name>.mp4 is there and not empty.
    bool IsCompleteVideo(const std::string& name) const;

    // Writes the karaoke video DIR/<name>.mp4: H.264 and AAC, the karaoke
    // subtitles of `timed` drawn by libass over a plain background for as
    // long as the backing track rendered from `bytes` lasts, encoded by
    // FFmpeg's program. Outcomes as Write's; kSongNoEncoder where FFmpeg
    // cannot run or fails.
    SongFolderResult WriteVideo(const std::string& name, const TimedLyrics& timed, const VideoOptions& video,
                                const unsigned char* bytes, size_t size, const SongFolderOptions& options);

private:
    void RemoveLeftOvers();
    // Opens DIR as `dir` and makes a temporary folder in it, opened as
    // `folder`; its name in `temp`, empty (and nothing open) when none was made.
    SongFolderResult OpenTemp(int& dir, std::string& temp, int& folder, struct stat& made);
    // Removes the files named in the temporary folder, and the folder when it is still ours, and closes both.
    void CloseTemp(int dir, const std::string& temp, int folder, bool bOurs, std::initializer_list<const char*> files);
    // Renders the backing track to the new file `audio` in the descriptor
    // `folder`, the temporary folder `temp`.
    SongFolderResult Render(int folder, const std::string& temp, const std::string& audio, const unsigned char* bytes,
                            size_t size, const SongFolderOptions& options, int64_t sungEnd) const;

    std::string m_strDir;               // with a separator at the end
    const bool m_bProc;                 // /proc is there, to reach a file by its descriptor
    std::atomic<unsigned long> m_nNext{0};
    CHeldTemps m_held;                  // the temporary folders this run is writing
    std::once_flag m_cleared;
};
