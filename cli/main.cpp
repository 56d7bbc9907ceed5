// versaro-cli: the command-line front end of the lyric extractor.
#include <cstdio>
#include <cstring>

#include "extract/lyric_scanner.h"

namespace {
const char kUsage[] =
    "uso: versaro-cli --print FILE...\n"
    "  --print FILE...  scrive su standard output il testo che il file .txt riceverebbe\n"
    "  --help           mostra questo aiuto\n";
}

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    std::fputs(kUsage, stdout);
    return 0;
}
