// CD+G graphics of a timed song (see cdg_format.h).
#include "forms/cdg_format.h"

#include <algorithm>

#include "forms/cdg_layout.h"

CdgSummary WriteCdg(const TimedLyrics& song, const CdgOptions& options, std::string& out)
{
    return PlanCdgPackets(LayOutCdgScreen(song, options.nOffset, options.singers),
                          std::min(options.nLength, kCdgMaxTime + kCdgHold), out);
}
