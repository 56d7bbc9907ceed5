// versaro-cli: the command-line front end of the lyric extractor.
#include <cstdio>
#include <cstring>

#include "cli/print_command.h"
#include "cli/run_command.h"
#include "extract/song_code.h"
#include "platform/console.h"

namespace {

const char kUsage[] =
    "uso: versaro-cli [-r|--subfolders] [--overwrite=ask|all|none] [--utf8] [--from=CODICE]\n"
    "                 [--lrc] [CARTELLA]\n"
    "     versaro-cli --print [--utf8] [--from=CODICE] [--lrc] FILE...\n"
    "\n"
    "Estrae i testi delle canzoni dai file .mid e .kar di CARTELLA (predefinita:\n"
    "la cartella corrente) in file .txt con lo stesso nome, accanto ai file.\n"
    "\n"
    "  -r, --subfolders     cerca anche nelle sottocartelle\n"
    "  --overwrite=ask      chiede prima di sovrascrivere un file .txt esistente\n"
    "                       (predefinito quando l'input viene da un terminale)\n"
    "  --overwrite=all      sovrascrive senza chiedere\n"
    "  --overwrite=none     non sovrascrive mai (predefinito senza terminale)\n"
    "  --utf8               scrive i testi in UTF-8: le parole di una canzone gi\xC3\xA0\n"
    "                       in UTF-8 restano come sono, le altre sono decodificate\n"
    "  --from=CODICE        il codice delle parole non UTF-8: un nome che iconv\n"
    "                       conosce (su Windows una code page, come 1251), o auto\n"
    "                       (predefinito): indovinato per ogni canzone, Windows-1252\n"
    "                       quando incerto (su Windows sempre Windows-1252)\n"
    "  --lrc                scrive anche, accanto a ogni file .txt tenuto, un file\n"
    "                       .lrc con il tempo di ogni riga\n"
    "  --print FILE...      scrive su standard output il testo che il file .txt\n"
    "                       di ciascun FILE riceverebbe (nessun file creato);\n"
    "                       con --lrc il file .lrc\n"
    "  --help               mostra questo aiuto\n"
    "\n"
    "Standard output elenca i file .txt scritti; messaggi e totali vanno su\n"
    "standard error. Uscita: 0 riuscito, 1 dopo un errore, 2 avvio rifiutato,\n"
    "130 interrotto.\n";

const char kUnknownCode[] = "versaro-cli: codice sconosciuto: %s\n";
const char kFromOption[] = "--from=";

int Usage(FILE* stream, int status)
{
    std::fputs(kUsage, stream);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    UseProgramTextCode();
    // The text options go with a run and with --print alike; they are taken
    // out of the arguments first.
    CSongForms forms;
    const char* code = kAutoCode;
    int nArgs = 1;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--utf8") == 0)
            forms.m_bUtf8 = TRUE;
        else if (std::strcmp(argv[i], "--lrc") == 0)
            forms.m_bLrc = TRUE;
        else if (std::strncmp(argv[i], kFromOption, std::strlen(kFromOption)) == 0)
            code = argv[i] + std::strlen(kFromOption);
        else
            argv[nArgs++] = argv[i];
    }
    argc = nArgs;
    if (!forms.SetFromCode(code)) {
        std::fprintf(stderr, kUnknownCode, code);
        return Usage(stderr, 2);
    }
    CSongForms* pForms = forms.m_bUtf8 || forms.m_bLrc ? &forms : nullptr;

    if (argc >= 2 && std::strcmp(argv[1], "--print") == 0)
        return PrintLyrics(argc - 2, argv + 2, pForms);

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
    return RunExtraction(folder, bSubfolders, mode, pForms);
}
