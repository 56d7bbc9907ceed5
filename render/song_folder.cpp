// UltraStar song folders on Linux (see song_folder.h).
#include "render/song_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "forms/ass_format.h"
#include "forms/cdg_packets.h"
#include "platform/left_overs.h"
#include "platform/machine_tag.h"
#include "render/video_encoder.h"
#include "render/zip_pack.h"

namespace {

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Writes the whole text to a new file; 0, or the system's error number.
int WriteNewFile(int dir, const std::string& path, const std::string& text)
{
    int fd = openat(dir, path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    for (size_t done = 0; done < text.size();) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            int error = n < 0 ? errno : EIO;
            close(fd);
            return error;
        }
        done += static_cast<size_t>(n);
    }
    return close(fd) == 0 ? 0 : errno;
}

SongFolderResult FromTrack(BackingTrackOutcome outcome)
{
    switch (outcome) {
    case kTrackWritten:
        return {kSongWritten, 0};
    case kTrackNoSoundFont:
        return {kSongNoSoundFont, 0};
    case kTrackBadSong:
        return {kSongBadSong, 0};
    case kTrackStopped:
        return {kSongStopped, 0};
    case kTrackWriteFailed:
        break;
    }
    return {kSongWriteFailed, errno};
}

// Gives the finished folder `temp` the name `name` while nothing bears it.
SongFolderResult PlaceNew(int dir, const char* temp, const char* name)
{
    if (renameat2(dir, temp, dir, name, RENAME_NOREPLACE) == 0)
        return {kSongWritten, 0};
    if (errno == EEXIST)
        return {kSongExists, 0};
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return {kSongWriteFailed, errno};
    // File systems that cannot rename without replacing (FAT and exFAT
    // through FUSE): a folder never replaces a file or a folder with
    // anything in it, so only an empty folder that appeared meanwhile can go.
    struct stat st;
    if (fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0)
        return {kSongExists, 0};
    if (renameat(dir, temp, dir, name) == 0)
        return {kSongWritten, 0};
    return errno == EEXIST || errno == ENOTEMPTY || errno == ENOTDIR ? SongFolderResult{kSongExists, 0}
                                                                     : SongFolderResult{kSongWriteFailed, errno};
}

// Puts the finished folder `temp` in the place of whatever bears `name`,
// which then goes.
SongFolderResult PlaceOver(int dir, const char* temp, const char* name, const std::string& spare)
{
    if (renameat2(dir, temp, dir, name, RENAME_EXCHANGE) == 0) {
        RemoveTemp(dir, temp);
        return {kSongWritten, 0};
    }
    if (errno == ENOENT)
        return PlaceNew(dir, temp, name);
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return {kSongWriteFailed, errno};
    // Without an exchange the old one steps aside under a temporary name
    // first: a kill in between leaves no song under the name, and both
    // folders to a later run's clearing.
    if (renameat(dir, name, dir, spare.c_str()) != 0 && errno != ENOENT)
        return {kSongWriteFailed, errno};
    if (renameat(dir, temp, dir, name) != 0) {
        int error = errno;
        renameat(dir, spare.c_str(), dir, name);
        return {kSongWriteFailed, error};
    }
    RemoveTemp(dir, spare.c_str());
    return {kSongWritten, 0};
}

// Moves the finished file `name` of the folder `from` into `dir` under the
// same name: with bReplace over whatever file bears it, else only while
// nothing does.
SongFolderResult PlaceFile(int from, int dir, const char* name, bool bReplace)
{
    if (renameat2(from, name, dir, name, bReplace ? 0 : RENAME_NOREPLACE) == 0)
        return {kSongWritten, 0};
    if (errno == EEXIST)
        return {kSongExists, 0};
    if (bReplace || (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP))
        return {kSongWriteFailed, errno};
    // File systems that cannot rename without replacing: a look first.
    struct stat st;
    if (fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0)
        return {kSongExists, 0};
    return renameat(from, name, dir, name) == 0 ? SongFolderResult{kSongWritten, 0}
                                                : SongFolderResult{kSongWriteFailed, errno};
}

// Where the song's last syllable stops being sung.
int64_t SungEnd(const TimedLyrics& timed)
{
    int64_t end = 0;
    for (const TimedSyllable& syllable : timed.syllables)
        end = std::max(end, syllable.nEnd);
    return end;
}

// Reads the whole file `name` of the folder `dir`; 0, or the system's error number.
int ReadWholeFile(int dir, const std::string& name, std::string& bytes)
{
    int fd = openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    char block[1 << 16];
    for (;;) {
        ssize_t n = read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            int error = n < 0 ? errno : 0;
            close(fd);
            return error;
        }
        bytes.append(block, static_cast<size_t>(n));
    }
}

// Whether what bears `name` in `dir` is the file or folder `made` describes.
bool IsFileMade(int dir, const char* name, const struct stat& made)
{
    struct stat now;
    return fstatat(dir, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(now, made);
}

}  // namespace

SongFolderResult CSongFolders::Render(int folder, const std::string& temp, const std::string& audio,
                                      const unsigned char* bytes, size_t size, const SongFolderOptions& options,
                                      int64_t sungEnd) const
{
    const int ogg = openat(folder, audio.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (ogg < 0)
        return {kSongWriteFailed, errno};
    // The renderer opens its file by a path: through /proc it leads to the
    // file just made, wherever its folder is by now. Without /proc it can
    // only be the folder's path, and the look that follows the render still
    // tells a folder moved.
    const std::string path = m_bProc ? "/proc/self/fd/" + std::to_string(ogg) : m_strDir + temp + "/" + audio;
    int64_t trackUs = 0;
    SongFolderResult result = FromTrack(
        RenderBackingTrack(options.strSoundFont.c_str(), bytes, size, options.track, path.c_str(), &trackUs));
    close(ogg);
    if (result.outcome == kSongWritten && trackUs < sungEnd)
        result = {kSongCut, 0, trackUs, sungEnd};
    else if (result.outcome == kSongWritten)
        result.nTrackUs = trackUs;
    return result;
}

CSongFolders::CSongFolders(const std::string& dir) : m_strDir(dir), m_bProc(access("/proc/self/fd", X_OK) == 0)
{
    if (m_strDir.empty() || m_strDir.back() != '/')
        m_strDir += '/';
}

bool CSongFolders::IsComplete(const std::string& name) const
{
    const std::string base = m_strDir + name + "/" + name;
    struct stat st;
    if (stat((base + ".ogg").c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)
        return false;
    FILE* txt = std::fopen((base + ".txt").c_str(), "rb");
    if (!txt)
        return false;
    char end[3] = {};
    bool bClosed = std::fseek(txt, -3, SEEK_END) == 0 && std::fread(end, 1, 3, txt) == 3 && std::memcmp(end, "\nE\n", 3) == 0;
    std::fclose(txt);
    return bClosed;
}

void CSongFolders::RemoveLeftOvers()
{
    SweepLeftOverTemps(AT_FDCWD, m_strDir.c_str(), MachineTag(), static_cast<unsigned long>(getpid()), m_held);
}

SongFolderResult CSongFolders::OpenTemp(int& dir, std::string& temp, int& folder, struct stat& made)
{
    std::call_once(m_cleared, [this] { RemoveLeftOvers(); });
    folder = -1;
    temp.clear();
    dir = open(m_strDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return {kSongWriteFailed, errno};
    temp = MakeTempName("", MachineTag(), static_cast<unsigned long>(getpid()), m_nNext++);
    if (mkdirat(dir, temp.c_str(), 0777) != 0) {
        const int error = errno;
        temp.clear();
        close(dir);
        return {kSongWriteFailed, error};
    }
    m_held.Hold(temp);
    // The files are made through a descriptor of the folder made, never by
    // its path: whoever may write in DIR could put a link to another folder
    // under the temporary name meanwhile, and have the song written there.
    folder = openat(dir, temp.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return errno == ELOOP || errno == ENOTDIR || errno == ENOENT ? SongFolderResult{kSongFolderMoved, 0}
                                                                     : SongFolderResult{kSongWriteFailed, errno};
    if (fstat(folder, &made) != 0)
        return {kSongWriteFailed, errno};
    return {kSongWritten, 0};
}

void CSongFolders::CloseTemp(int dir, const std::string& temp, int folder, bool bOurs,
                             std::initializer_list<const char*> files)
{
    // The files left in the folder made go through its descriptor, wherever it is.
    if (folder >= 0) {
        for (const char* file : files)
            unlinkat(folder, file, 0);
        close(folder);
    }
    if (bOurs)
        RemoveTemp(dir, temp.c_str());
    m_held.Release(temp);
    close(dir);
}

SongFolderResult CSongFolders::Write(const std::string& name, UltraStarSong song, const unsigned char* bytes,
                                     size_t size, const SongFolderOptions& options)
{
    const unsigned long pid = static_cast<unsigned long>(getpid());
    int dir = -1;
    std::string temp;
    int folder = -1;
    struct stat made;
    SongFolderResult result = OpenTemp(dir, temp, folder, made);
    if (temp.empty())
        return result;
    const bool bMade = result.outcome == kSongWritten;

    const std::string txt = name + ".txt";
    song.strAudio = name + ".ogg";
    if (bMade) {
        std::string text;
        WriteUltraStar(song, text);
        if (int error = WriteNewFile(folder, txt, text))
            result = {kSongWriteFailed, error};
    }
    int64_t sungEnd = 0;
    for (const UltraStarNote& note : song.notes)
        sungEnd = std::max(sungEnd, note.nEnd);
    if (result.outcome == kSongWritten && sungEnd > kMaxTrackUs)
        result = {kSongCut, 0, kMaxTrackUs, sungEnd};
    if (result.outcome == kSongWritten)
        result = Render(folder, temp, song.strAudio, bytes, size, options, sungEnd);
    // Another run may have taken the folder for a left-over meanwhile, or
    // someone put something else under its name.
    bool bOurs = bMade && IsFileMade(dir, temp.c_str(), made);
    if (bMade && !bOurs && (result.outcome == kSongWritten || result.outcome == kSongWriteFailed))
        result = {kSongFolderMoved, 0};
    if (result.outcome == kSongWritten) {
        result = options.bReplace ? PlaceOver(dir, temp.c_str(), name.c_str(), MakeTempName("", MachineTag(), pid, m_nNext++))
                                  : PlaceNew(dir, temp.c_str(), name.c_str());
        // What took the name must be the folder made: a link put in its
        // place between the look above and the rename is not the song.
        if (result.outcome == kSongWritten && !IsFileMade(dir, name.c_str(), made)) {
            result = {kSongFolderMoved, 0};
            bOurs = false;
        }
    }
    if (result.outcome != kSongWritten && bOurs) {
        RemoveTemp(dir, temp.c_str());
    } else if (result.outcome != kSongWritten && bMade) {
        // The folder made is elsewhere now, and its files go through its descriptor.
        unlinkat(folder, txt.c_str(), 0);
        unlinkat(folder, song.strAudio.c_str(), 0);
    }
    if (folder >= 0)
        close(folder);
    m_held.Release(temp);
    close(dir);
    return result;
}

bool CSongFolders::IsCompletePair(const std::string& name, bool bZip) const
{
    if (bZip) {
        // Whole once its directory's end is written, in its last 22 bytes (no comment).
        FILE* zip = std::fopen((m_strDir + name + ".zip").c_str(), "rb");
        if (!zip)
            return false;
        unsigned char end[4] = {};
        const bool bWhole = std::fseek(zip, -22, SEEK_END) == 0 && std::fread(end, 1, 4, zip) == 4
                            && std::memcmp(end, "PK\x05\x06", 4) == 0;
        std::fclose(zip);
        return bWhole;
    }
    struct stat mp3, cdg;
    return stat((m_strDir + name + ".mp3").c_str(), &mp3) == 0 && S_ISREG(mp3.st_mode) && mp3.st_size > 0
           && stat((m_strDir + name + ".cdg").c_str(), &cdg) == 0 && S_ISREG(cdg.st_mode) && cdg.st_size > 0
           && cdg.st_size % static_cast<off_t>(kCdgPacketSize) == 0;
}

SongFolderResult CSongFolders::WritePair(const std::string& name, const TimedLyrics& timed, const CdgOptions& cdg,
                                         const unsigned char* bytes, size_t size, const SongFolderOptions& options)
{
    int dir = -1;
    std::string temp;
    int folder = -1;
    struct stat made;
    SongFolderResult result = OpenTemp(dir, temp, folder, made);
    if (temp.empty())
        return result;
    const bool bMade = result.outcome == kSongWritten;
    const std::string mp3 = name + ".mp3";
    const std::string graphics = name + ".cdg";
    const int64_t sungEnd = SungEnd(timed);
    if (bMade && sungEnd > kMaxTrackUs)
        result = {kSongCut, 0, kMaxTrackUs, sungEnd};
    if (result.outcome == kSongWritten)
        result = Render(folder, temp, mp3, bytes, size, options, sungEnd);
    const std::string zip = name + ".zip";
    // The graphics, or with bZip the .zip of both, as made.
    struct stat madeCdg = {};
    if (result.outcome == kSongWritten) {
        // The graphics last as long as the track they go with.
        CdgOptions drawn = cdg;
        drawn.nLength = result.nTrackUs;
        std::string text;
        WriteCdg(timed, drawn, text);
        const std::string& made = options.bZip ? zip : graphics;
        int error = 0;
        if (options.bZip) {
            std::string audio, packed;
            error = ReadWholeFile(folder, mp3, audio);
            if (!error) {
                WriteStoredZip({{mp3, &audio}, {graphics, &text}}, packed);
                error = WriteNewFile(folder, zip, packed);
            }
        } else {
            error = WriteNewFile(folder, graphics, text);
        }
        if (error)
            result = {kSongWriteFailed, error};
        else if (fstatat(folder, made.c_str(), &madeCdg, AT_SYMLINK_NOFOLLOW) != 0)
            result = {kSongWriteFailed, errno};
    }
    struct stat madeMp3 = {};
    if (result.outcome == kSongWritten && fstatat(folder, mp3.c_str(), &madeMp3, AT_SYMLINK_NOFOLLOW) != 0)
        result = {kSongWriteFailed, errno};
    // Another run may have taken the folder for a left-over meanwhile, or
    // someone put something else under its name.
    const bool bOurs = bMade && IsFileMade(dir, temp.c_str(), made);
    if (bMade && !bOurs && (result.outcome == kSongWritten || result.outcome == kSongWriteFailed))
        result = {kSongFolderMoved, 0};
    if (result.outcome == kSongWritten && options.bZip) {
        result = PlaceFile(folder, dir, zip.c_str(), options.bReplace);
        if (result.outcome == kSongWritten && !IsFileMade(dir, zip.c_str(), madeCdg))
            result = {kSongFolderMoved, 0};
    } else if (result.outcome == kSongWritten) {
        result = PlaceFile(folder, dir, graphics.c_str(), options.bReplace);
        if (result.outcome == kSongWritten) {
            result = PlaceFile(folder, dir, mp3.c_str(), options.bReplace);
            // Without its audio the graphics placed are no song: they go.
            if (result.outcome != kSongWritten && IsFileMade(dir, graphics.c_str(), madeCdg))
                unlinkat(dir, graphics.c_str(), 0);
        }
        // What took the names must be the files made.
        if (result.outcome == kSongWritten
            && !(IsFileMade(dir, mp3.c_str(), madeMp3) && IsFileMade(dir, graphics.c_str(), madeCdg)))
            result = {kSongFolderMoved, 0};
    }
    CloseTemp(dir, temp, folder, bOurs, {mp3.c_str(), graphics.c_str(), zip.c_str()});
    return result;
}

bool CSongFolders::IsCompleteVideo(const std::string& name) const
{
    struct stat st;
    return stat((m_strDir + name + ".mp4").c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

SongFolderResult CSongFolders::WriteVideo(const std::string& name, const TimedLyrics& timed,
                                          const VideoOptions& video, const unsigned char* bytes, size_t size,
                                          const SongFolderOptions& options)
{
    int dir = -1;
    std::string temp;
    int folder = -1;
    struct stat made;
    SongFolderResult result = OpenTemp(dir, temp, folder, made);
    if (temp.empty())
        return result;
    const bool bMade = result.outcome == kSongWritten;
    // The files that FFmpeg reads and writes bear names of our own; the song's goes to the video alone.
    const char kAudio[] = "track.ogg";
    const char kWords[] = "words.ass";
    const char kVideo[] = "video.mp4";
    const std::string mp4 = name + ".mp4";
    const int64_t sungEnd = SungEnd(timed);
    if (bMade && sungEnd > kMaxTrackUs)
        result = {kSongCut, 0, kMaxTrackUs, sungEnd};
    if (result.outcome == kSongWritten)
        result = Render(folder, temp, kAudio, bytes, size, options, sungEnd);
    if (result.outcome == kSongWritten) {
        std::string ass;
        WriteAss(timed, video.nOffset, ass);
        if (int error = WriteNewFile(folder, kWords, ass))
            result = {kSongWriteFailed, error};
    }
    if (result.outcome == kSongWritten) {
        const VideoEncodeResult encoded =
            EncodeVideo(folder, kAudio, kWords, kVideo, video.nWidth, video.nHeight, result.nTrackUs, options.track.pStop);
        if (encoded.outcome == kVideoStopped)
            result = {kSongStopped, 0};
        else if (encoded.outcome == kVideoNoEncoder)
            result = {kSongNoEncoder, encoded.nDetail};
        else if (encoded.outcome == kVideoFailed)
            result = {kSongNoEncoder, -encoded.nDetail};
    }
    struct stat madeMp4 = {};
    if (result.outcome == kSongWritten && fstatat(folder, kVideo, &madeMp4, AT_SYMLINK_NOFOLLOW) != 0)
        result = {kSongWriteFailed, errno};
    const bool bOurs = bMade && IsFileMade(dir, temp.c_str(), made);
    if (bMade && !bOurs && (result.outcome == kSongWritten || result.outcome == kSongWriteFailed))
        result = {kSongFolderMoved, 0};
    if (result.outcome == kSongWritten && renameat(folder, kVideo, folder, mp4.c_str()) != 0)
        result = {kSongWriteFailed, errno};
    if (result.outcome == kSongWritten) {
        result = PlaceFile(folder, dir, mp4.c_str(), options.bReplace);
        if (result.outcome == kSongWritten && !IsFileMade(dir, mp4.c_str(), madeMp4))
            result = {kSongFolderMoved, 0};
    }
    CloseTemp(dir, temp, folder, bOurs, {kAudio, kWords, kVideo, mp4.c_str()});
    return result;
}
