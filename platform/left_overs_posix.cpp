// The sweep of left-over temporary files and folders on Linux (see left_overs.h).
#include "platform/left_overs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/machine_tag.h"

void RemoveTemp(int dir, const char* name)
{
    // The open doubles as the type test: a plain file or a link fails it and is unlinked itself,
    // never what the link leads to. After any other error the entry stays.
    int fd = openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOTDIR || errno == ELOOP)
            unlinkat(dir, name, 0);
        return;
    }
    if (DIR* folder = fdopendir(fd)) {
        // Without AT_REMOVEDIR a folder inside is not unlinked, so the last call finds this one
        // not empty and leaves it.
        while (const dirent* entry = readdir(folder))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                unlinkat(dirfd(folder), entry->d_name, 0);
        // The stream owns the descriptor by now and closes it too.
        closedir(folder);
    } else {
        close(fd);
    }
    unlinkat(dir, name, AT_REMOVEDIR);
}

void SweepLeftOverTemps(int dir, const char* sub, const std::string& tag, unsigned long pid, CHeldTemps& held)
{
    int fd = openat(dir, sub, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR* folder = fdopendir(fd);
    if (!folder) {
        close(fd);
        return;
    }
    const time_t now = std::time(nullptr);
    while (const dirent* entry = readdir(folder)) {
        const char* name = entry->d_name;
        // Taken from the entry itself, not a link's target; one that has vanished meanwhile counts
        // as 0 seconds old.
        auto ageSeconds = [&] {
            struct stat st;
            if (fstatat(dirfd(folder), name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                return 0LL;
            return static_cast<long long>(now - st.st_mtime);
        };
        auto isHeld = [&held](const char* bare) { return held.IsHeld(bare); };
        // RemoveTemp reads through a stream of its own, so `name` stays valid during the call.
        if (name[0] == '.' && IsLeftOverTemp(name, tag, pid, isHeld, ProcessGone, ageSeconds))
            RemoveTemp(dirfd(folder), name);
    }
    closedir(folder);
}
