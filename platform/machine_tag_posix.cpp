// This machine's tag on Linux (implements machine_tag.h): the host name and
// the id that systemd and D-Bus give the machine.
#include "platform/machine_tag.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include "platform/temp_name.h"

namespace {

// The first file that yields any text wins; a missing or blank one falls through to the next, and
// without either the id is empty.
std::string MachineId()
{
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        if (FILE* f = std::fopen(path, "rb")) {
            char id[128] = "";
            size_t n = std::fread(id, 1, sizeof id - 1, f);
            std::fclose(f);
            std::string text(id, n);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
                text.pop_back();
            if (!text.empty())
                return text;
        }
    }
    return std::string();
}

}  // namespace

const std::string& MachineTag()
{
    static const std::string s_tag = [] {
        char name[256] = "";
        // The last byte stays zero, so a name cut short is still terminated.
        gethostname(name, sizeof name - 1);
        return TempHostTag(name, MachineId().c_str());
    }();
    return s_tag;
}

bool ProcessGone(unsigned long pid)
{
    // Signal 0 only probes. Zero, or a number turned negative as pid_t, would address process
    // groups; EPERM means the process exists, so only ESRCH counts as gone.
    return pid > 0 && pid <= INT_MAX && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}
