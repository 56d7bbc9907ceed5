// versaro-cli: the command-line front end of the lyric extractor.
#include <cstdio>
#include <cstring>

#include "cli/print_command.h"
#include "platform/console.h"

namespace {

const char kUsage[] =
    "uso: versaro-cli --print FILE...\n"
    "\n"
    "  --print FILE...  scrive su standard output il testo che il file .txt\n"
    "                   di ciascun FILE riceverebbe (nessun file creato)\n"
    "  --help           mostra questo aiuto\n";

int Usage(FILE* stream, int status)
{
    std::fputs(kUsage, stream);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    UseProgramTextCode();
    if (argc >= 2 && std::strcmp(argv[1], "--help") == 0)
        return Usage(stdout, 0);
    if (argc >= 2 && std::strcmp(argv[1], "--print") == 0)
        return PrintLyrics(argc - 2, argv + 2);
    return Usage(stderr, 2);
}
