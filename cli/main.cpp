// versaro-cli: the command-line front end of the lyric extractor.
#include <cstdio>
#include <cstring>

#include "cli/print_command.h"
#include "cli/run_command.h"
#include "platform/console.h"

namespace {

const char kUsage[] =
    "uso: versaro-cli [-r|--subfolders] [--overwrite=ask|all|none] [CARTELLA]\n"
    "     versaro-cli --print FILE...\n"
    "\n"
    "Estrae i testi delle canzoni dai file .mid e .kar di CARTELLA (predefinita:\n"
    "la cartella corrente) in file .txt con lo stesso nome, accanto ai file.\n"
    "\n"
    "  -r, --subfolders     cerca anche nelle sottocartelle\n"
    "  --overwrite=ask      chiede prima di sovrascrivere un file .txt esistente\n"
    "                       (predefinito quando l'input viene da un terminale)\n"
    "  --overwrite=all      sovrascrive senza chiedere\n"
    "  --overwrite=none     non sovrascrive mai (predefinito senza terminale)\n"
    "  --print FILE...      scrive su standard output il testo che il file .txt\n"
    "                       di ciascun FILE riceverebbe (nessun file creato)\n"
    "  --help               mostra questo aiuto\n"
    "\n"
    "Standard output elenca i file .txt scritti; messaggi e totali vanno su\n"
    "standard error. Uscita: 0 riuscito, 1 dopo un errore, 2 avvio rifiutato,\n"
    "130 interrotto.\n";

int Usage(FILE* stream, int status)
{
    std::fputs(kUsage, stream);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    UseProgramTextCode();
    if (argc >= 2 && std::strcmp(argv[1], "--print") == 0)
        return PrintLyrics(argc - 2, argv + 2);

    BOOL bSubfolders = FALSE;
    OverwriteMode mode = IsTerminal(stdin) ? kOverwriteAsk : kOverwriteNone;
    const char* folder = nullptr;
    for (int i = 1; i < argc; i++) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0)
            return Usage(stdout, 0);
        if (std::strcmp(arg, "-r") == 0 || std::strcmp(arg, "--subfolders") == 0)
            bSubfolders = TRUE;
        else if (std::strcmp(arg, "--overwrite=ask") == 0)
            mode = kOverwriteAsk;
        else if (std::strcmp(arg, "--overwrite=all") == 0)
            mode = kOverwriteAll;
        else if (std::strcmp(arg, "--overwrite=none") == 0)
            mode = kOverwriteNone;
        else if (arg[0] == '-' && arg[1] != '\0')
            return Usage(stderr, 2);
        else if (folder)
            return Usage(stderr, 2);
        else
            folder = arg;
    }
    return RunExtraction(folder, bSubfolders, mode);
}
