// versaro-cli: the command-line front end of the lyric extractor.
#include <cstdio>
#include <cstring>

#include "cli/print_command.h"
#include "cli/run_command.h"
#include "extract/song_code.h"
#include "extract/time_offset.h"
#include "platform/console.h"
#include "platform/text_code.h"
#include "scan/run_texts.h"

namespace {

const char kShortUsage[] =
    "uso: versaro-cli [-r|--subfolders] [--overwrite=ask|all|none] [--utf8] [--from=CODICE]\n"
    "                 [--lrc[=lines|words]] [--ass] [--offset=SECONDI] [--] [CARTELLA]\n"
    "     versaro-cli --print [--utf8] [--from=CODICE] [--lrc[=lines|words]] [--ass]\n"
    "                 [--offset=SECONDI] [--] FILE...\n";

const char kHelp[] =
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
    "                       quando incerto (su Windows sempre Windows-1252); nei\n"
    "                       codici a pi\xC3\xB9 byte (Shift-JIS, GBK, Big5, UHC,\n"
    "                       EUC-JP) i caratteri restano interi anche senza --utf8\n"
    "  --lrc, --lrc=lines   scrive anche, accanto a ogni file .txt tenuto, un file\n"
    "                       .lrc con il tempo di ogni riga\n"
    "  --lrc=words          il file .lrc con il tempo di ogni sillaba (LRC esteso)\n"
    "  --ass                scrive anche un file .ass: sottotitoli karaoke in UTF-8\n"
    "  --offset=SECONDI     sposta ogni tempo dei file .lrc e .ass (es. -0.25 o 1.5),\n"
    "                       mai prima dell'inizio\n"
    "  --print FILE...      scrive su standard output il testo che il file .txt\n"
    "                       di ciascun FILE riceverebbe (nessun file creato);\n"
    "                       con --lrc o --ass il file .lrc, poi il file .ass\n"
    "  --                   fine delle opzioni: quel che segue sono nomi\n"
    "  --help               mostra questo aiuto\n"
    "  --version            mostra la versione\n"
    "\n"
    "Standard output elenca i file .txt scritti; messaggi e totali vanno su\n"
    "standard error. Uscita: 0 riuscito, 1 dopo un errore, 2 avvio rifiutato o\n"
    "uso errato, 130 interrotto.\n";

const char kVersion[] = "versaro-cli " VERSARO_VERSION "\n";
const char kUnknownOption[] = "versaro-cli: opzione sconosciuta: %s\n";
const char kExtraArgument[] = "versaro-cli: argomento di troppo: %s\n";
const char kNotWithPrint[] = "versaro-cli: %s non si usa con --print\n";
const char kPrintWithoutFile[] = "versaro-cli: --print vuole almeno un FILE\n";
const char kUnknownCode[] = "versaro-cli: codice sconosciuto: %s\n";
const char kBadOffset[] = "versaro-cli: secondi non validi per --offset: %s\n";
const char kFromOption[] = "--from=";
const char kOffsetOption[] = "--offset=";

// Bad usage: what was wrong in one line, then the short usage.
int BadUsage(const char* format, const char* arg)
{
    std::fprintf(stderr, format, arg);
    std::fputs(kShortUsage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    UseProgramTextCode();
    SetRunLanguage(kLanguageItalian);
    BOOL bSubfolders = FALSE;
    BOOL bPrint = FALSE;
    const char* runOption = nullptr;   // the first option that only a run takes
    OverwritePolicy policy = IsTerminal(stdin) ? kPolicyAsk : kPolicySkipAll;
    BOOL bOptionsEnded = FALSE;
    // The text options go with a run and with --print alike.
    SongOptions options;
    const char* code = kAutoCode;
    // The operands are gathered in order at the front of argv, over the options.
    int nNames = 0;
    for (int i = 1; i < argc; i++) {
        char* arg = argv[i];
        if (!bOptionsEnded && arg[0] == '-' && arg[1] != '\0') {
            if (std::strcmp(arg, "--") == 0) {
                bOptionsEnded = TRUE;
            } else if (std::strcmp(arg, "--help") == 0) {
                std::fputs(kShortUsage, stdout);
                std::fputs(ProgramText(kHelp), stdout);
                return 0;
            } else if (std::strcmp(arg, "--version") == 0) {
                std::fputs(kVersion, stdout);
                return 0;
            } else if (std::strcmp(arg, "--print") == 0) {
                bPrint = TRUE;
            } else if (std::strcmp(arg, "--utf8") == 0) {
                options.bUtf8 = TRUE;
            } else if (std::strcmp(arg, "--lrc") == 0 || std::strcmp(arg, "--lrc=lines") == 0) {
                options.bLrc = TRUE;
                options.lrcForm = kLrcLines;
            } else if (std::strcmp(arg, "--lrc=words") == 0) {
                options.bLrc = TRUE;
                options.lrcForm = kLrcWords;
            } else if (std::strcmp(arg, "--ass") == 0) {
                options.bAss = TRUE;
            } else if (std::strncmp(arg, kOffsetOption, std::strlen(kOffsetOption)) == 0) {
                const char* seconds = arg + std::strlen(kOffsetOption);
                if (!ParseOffset(seconds, &options.nOffset))
                    return BadUsage(kBadOffset, seconds);
            } else if (std::strncmp(arg, kFromOption, std::strlen(kFromOption)) == 0) {
                code = arg + std::strlen(kFromOption);
            } else if (std::strcmp(arg, "-r") == 0 || std::strcmp(arg, "--subfolders") == 0) {
                bSubfolders = TRUE;
                runOption = runOption ? runOption : arg;
            } else if (std::strcmp(arg, "--overwrite=ask") == 0) {
                policy = kPolicyAsk;
                runOption = runOption ? runOption : arg;
            } else if (std::strcmp(arg, "--overwrite=all") == 0) {
                policy = kPolicyReplaceAll;
                runOption = runOption ? runOption : arg;
            } else if (std::strcmp(arg, "--overwrite=none") == 0) {
                policy = kPolicySkipAll;
                runOption = runOption ? runOption : arg;
            } else {
                return BadUsage(kUnknownOption, arg);
            }
            continue;
        }
        argv[1 + nNames++] = arg;
    }
    char** names = argv + 1;
    if (!options.SetFromCode(code))
        return BadUsage(kUnknownCode, code);

    if (bPrint) {
        if (runOption)
            return BadUsage(kNotWithPrint, runOption);
        if (nNames == 0)
            return BadUsage(kPrintWithoutFile, "");
        return PrintLyrics(nNames, names, options);
    }
    if (nNames > 1)
        return BadUsage(kExtraArgument, names[1]);
    return RunExtraction(nNames == 1 ? names[0] : nullptr, bSubfolders, policy, options);
}
