// The names of the temporary files that texts are written in, which only this
// program gives, and what such a name tells of the run that made it.
#pragma once

#include <mutex>
#include <string>
#include <vector>

// One day: far longer than any text takes to write, so a temporary file that
// old belongs to no run that still goes on, wherever that run was.
const long long kLeftOverSeconds = 24LL * 60 * 60;

// The tag of the machine named `hostName` with the id `machineId`, as its
// temporary names carry it: 16 hexadecimal digits hashed from the whole of
// both, so that neither a shared beginning of two names nor a host name that
// two containers share makes one tag of two machines.
std::string TempHostTag(const char* hostName, const char* machineId);

// "<folderPrefix>.versaro-HOST-PID-N.tmp": the machine, the process and the
// process's count of its temporary files. folderPrefix is empty or ends with a separator.
std::string MakeTempName(const std::string& folderPrefix, const std::string& host, unsigned long pid,
                         unsigned long n);

// TRUE when the bare name is one that MakeTempName gives; *host and *pid tell
// whose it is.
bool ReadTempName(const char* name, std::string* host, unsigned long* pid);

// The temporary files a committer has open, by bare name: a file of this
// machine and this process number that is not among them comes from an
// earlier process that had the same number. Its thread and its owner both
// make and name texts, so the names are kept under a lock.
class CHeldTemps {
public:
    void Hold(const std::string& path);
    void Release(const std::string& path);
    bool IsHeld(const char* name);

private:
    std::mutex m_mutex;
    std::vector<std::string> m_names;
};

// A temporary file that no run writes any more: one of this machine whose
// process is gone (or is this one, and isHeld says it holds no such file: its
// number was an earlier process's), or one older than
// kLeftOverSeconds. A process number tells nothing of another machine's
// files, so they go only by their age, which is asked for only when the
// process does not tell.
template <typename IsHeld, typename ProcessGone, typename AgeSeconds>
bool IsLeftOverTemp(const char* name, const std::string& ourHost, unsigned long ourPid, IsHeld isHeld,
                    ProcessGone processGone, AgeSeconds ageSeconds)
{
    std::string host;
    unsigned long pid = 0;
    if (!ReadTempName(name, &host, &pid))
        return false;
    if (host == ourHost && (pid == ourPid ? !isHeld(name) : processGone(pid)))
        return true;
    return ageSeconds() > kLeftOverSeconds;
}
