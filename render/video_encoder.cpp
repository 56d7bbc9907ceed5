// The karaoke video's encoding by FFmpeg's program (video_encoder.h).
#include "render/video_encoder.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

extern char** environ;

namespace {

const std::chrono::milliseconds kStopPollTime(100);

// The background: the dark blue karaoke programs show under their words.
const char kBackground[] = "0x101830";

}  // namespace

VideoEncodeResult EncodeVideo(int folder, const char* audio, const char* ass, const char* video, int nWidth,
                              int nHeight, int64_t nLengthUs, const std::atomic<bool>* pStop)
{
    // The child keeps the folder's descriptor, and names every file by it:
    // the names given to FFmpeg are ours, with no character its filter
    // syntax would read.
    const std::string dir = "/proc/self/fd/" + std::to_string(folder) + "/";
    const std::string background =
        std::string("color=c=") + kBackground + ":s=" + std::to_string(nWidth) + "x" + std::to_string(nHeight) + ":r=30";
    const std::string subtitles = "ass=" + dir + ass;
    const std::string in = dir + audio;
    const std::string out = "file:" + dir + video;
    // The length given, not -shortest, which lets the picture run on by most of a second.
    char length[32];
    std::snprintf(length, sizeof length, "%lld.%06lld", static_cast<long long>(nLengthUs / 1000000),
                  static_cast<long long>(nLengthUs % 1000000));
    const char* argv[] = {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
                          background.c_str(), "-i", in.c_str(), "-vf", subtitles.c_str(), "-c:v", "libx264",
                          "-preset", "veryfast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "160k", "-t", length,
                          "-movflags", "+faststart", "-y", out.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The same descriptor in the child, without its close-on-exec.
    posix_spawn_file_actions_adddup2(&actions, folder, folder);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The child takes the default signal mask, not the worker's.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, "ffmpeg", &actions, &attributes, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return {kVideoNoEncoder, error};
    int status = 0;
    bool bStopped = false;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            return {kVideoFailed, errno};
        if (!bStopped && pStop && *pStop) {
            kill(pid, SIGTERM);
            bStopped = true;
        }
        std::this_thread::sleep_for(kStopPollTime);
    }
    if (bStopped)
        return {kVideoStopped, 0};
    if (!WIFEXITED(status))
        return {kVideoFailed, WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1};
    if (WEXITSTATUS(status) == 127)
        return {kVideoNoEncoder, ENOENT};
    return WEXITSTATUS(status) == 0 ? VideoEncodeResult{kVideoEncoded, 0}
                                    : VideoEncodeResult{kVideoFailed, WEXITSTATUS(status)};
}
