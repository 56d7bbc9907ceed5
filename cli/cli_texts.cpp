// The command line's tables of texts, English and Italian, written in UTF-8.
#include "cli/cli_texts.h"

#include "texts/run_texts.h"

namespace {

// The letters that answer are each language's initials, told apart where two
// would be alike: Italian sì, sì a tutti (i), no, no a tutti (o); English yes,
// all, no, skip all.
const char* const kTexts[kLanguages][kCliTexts] = {
    {
        "usage: versaro-cli [-r|--subfolders] [--overwrite=ask|all|none] [--utf8]\n"
        "                   [--from=CODE] [--lrc[=lines|words]] [--ass] [--json]\n"
        "                   [--offset=SECONDS] [--singers=lead] [--] [FOLDER]\n"
        "       versaro-cli --print [--utf8] [--from=CODE] [--lrc[=lines|words]] [--ass]\n"
        "                   [--json] [--offset=SECONDS] [--singers=lead] [--] FILE...\n",
        "\n"
        "Extracts the lyrics of songs from the .mid and .kar files of FOLDER (default:\n"
        "the current folder) into .txt files of the same name, beside them.\n"
        "\n"
        "  -r, --subfolders     search the subfolders too\n"
        "  --overwrite=ask      ask before replacing an existing .txt file\n"
        "                       (the default when the input comes from a terminal)\n"
        "  --overwrite=all      replace without asking\n"
        "  --overwrite=none     never replace (the default without a terminal)\n"
        "  --utf8               write the texts in UTF-8: a song's words already in\n"
        "                       UTF-8 stay as they are, the others are decoded\n"
        "  --from=CODE          the code of words that are not UTF-8: a name that iconv\n"
        "                       knows (on Windows a code page, such as 1251), or auto\n"
        "                       (the default): guessed for each song, Windows-1252 when\n"
        "                       unsure (on Windows always Windows-1252); in codes of\n"
        "                       several bytes a character (Shift-JIS, GBK, Big5, UHC,\n"
        "                       EUC-JP) characters stay whole even without --utf8\n"
        "  --lrc, --lrc=lines   also write, beside each .txt file kept, a .lrc file\n"
        "                       in UTF-8 with the time of each line\n"
        "  --lrc=words          the .lrc file timed syllable by syllable (enhanced LRC)\n"
        "  --ass                also write a .ass file: karaoke subtitles in UTF-8\n"
        "  --json               also write a .json file for programs, in UTF-8: each\n"
        "                       line's syllables with their times and the notes of\n"
        "                       the melody they are sung on\n"
        "  --offset=SECONDS     move every time of the .lrc, .ass and .json files (such\n"
        "                       as -0.25 or 1.5), never before the start\n"
        "  --singers=lead       of a song of several singers (a duet, backing vocals),\n"
        "                       the .lrc, .ass and .json files of the lead alone, as\n"
        "                       of a song of one voice\n"
        "  --print FILE...      write to standard output the text that the .txt file\n"
        "                       of each FILE would get (no file is created); with\n"
        "                       --lrc, --ass or --json the .lrc file, the .ass file,\n"
        "                       then the JSON object on one line\n"
        "  --                   end of the options: what follows are names\n"
        "  --help               show this help\n"
        "  --version            show the version\n"
        "\n"
        "Standard output lists the .txt files written; messages and totals go to\n"
        "standard error. Exit status: 0 success, 1 after an error, 2 start refused or\n"
        "bad usage, 130 interrupted.\n",
        "versaro-cli: unknown option: %s\n",
        "versaro-cli: one argument too many: %s\n",
        "versaro-cli: %s is not used with --print\n",
        "versaro-cli: --print needs at least one FILE\n",
        "versaro-cli: unknown code: %s\n",
        "versaro-cli: not a valid number of seconds for --offset: %s\n",
        "Total files examined: %d\n",
        "Total lyrics extracted: %d\n",
        "Total files written: %d\n",
        "Files left as they were: %d (--overwrite=all replaces them)\n",
        "versaro-cli: %s is a file; to show its words: versaro-cli --print %s\n",
        "%s%s  examined: %d  extracted: %d",
        "yans",
        "       versaro-cli --ultrastar=DIR [-r|--subfolders] [--overwrite=ask|all|none]\n"
        "                   [--from=CODE] [--soundfont=FILE] [--melody-volume=PERCENT]\n"
        "                   [--jobs=N] [--] [FOLDER]\n",
        "\n"
        "UltraStar songs, for singing games:\n"
        "  --ultrastar=DIR      instead of .txt files beside the songs, write into DIR a\n"
        "                       folder \"Artist - Title\" for each song with words and a\n"
        "                       melody: its UltraStar .txt and an .ogg backing track;\n"
        "                       --overwrite applies to each song folder as a whole\n"
        "  --soundfont=FILE     the General MIDI SoundFont that plays the songs\n"
        "                       (default: /usr/share/sounds/sf2/default-GM.sf2)\n"
        "  --melody-volume=PERCENT  the melody's volume in the backing track, 0 to\n"
        "                       100 (default: 50, a guide quieter than the rest)\n"
        "  --jobs=N             songs rendered side by side (default: one for each\n"
        "                       processor)\n"
        "The song folders written are listed on standard output.\n",
        "versaro-cli: %s is not used with --ultrastar\n",
        "versaro-cli: %s needs --ultrastar\n",
        "versaro-cli: not a valid number for --jobs: %s\n",
        "versaro-cli: not a valid percent for --melody-volume: %s\n",
        "versaro-cli: cannot load the synthesizer: %s\n",
        "versaro-cli: not a SoundFont: %s\n",
        "versaro-cli: cannot create the folder %s (%s)\n",
        "Unknown Artist",
        "NOTICE: no melody in the file %s, so no song folder",
        "NOTICE: no words in the file %s, so no song folder",
        "Replace the song folder %s?",
        "ERROR: %s exists and is not a song folder",
        "ERROR: the synthesizer cannot play the file %s",
        "ERROR: cannot write the song folder %s: %s",
        "songs: %d of %d  time left: %s",
        "Total song folders written: %d\n",
        "versaro-cli: --ultrastar needs the folder to write the songs into: --ultrastar=DIR\n",
        "versaro-cli: --ultrastar= names no folder (the name is empty)\n",
        "versaro-cli: %s is not in this build: it is built where FluidSynth and libsndfile are installed\n"
        "(libfluidsynth-dev and libsndfile1-dev on Debian)\n",
        "ERROR: the backing track of the file %s ends at %s, before its last word at %s, so no song folder",
        "NOTICE: no song folder for the songs without words: %d (%s)",
        "NOTICE: no song folder for the songs without a melody: %d (%s)",
        "ERROR: the song folder %s is not written: its temporary folder was moved or replaced meanwhile",
        "NOTICE: the song folder %s was written meanwhile by another run, and stays as it is",
        "NOTICE: song folders written meanwhile by another run, left as they are: %d (%s)",
        "\n"
        "MP3+G songs, for karaoke hosts (instead of --ultrastar, with its options):\n"
        "  --mp3g=DIR           write into DIR \"Artist - Title.mp3\" and \"Artist -\n"
        "                       Title.cdg\" for each song with words and a melody: the\n"
        "                       backing track and the words as CD+G graphics, each\n"
        "                       syllable lit as it is sung; --overwrite applies to each\n"
        "                       pair as a whole\n"
        "  --zip                with --mp3g, each song as one \"Artist - Title.zip\" of\n"
        "                       its two files\n"
        "The MP3+G songs written are listed on standard output, each by its .mp3.\n",
        "NOTICE: no melody in the file %s, so no MP3+G song",
        "NOTICE: no words in the file %s, so no MP3+G song",
        "Replace the MP3+G song %s?",
        "ERROR: %s exists and is not an MP3+G song",
        "ERROR: cannot write the MP3+G song %s: %s",
        "Total MP3+G songs written: %d\n",
        "ERROR: the backing track of the file %s ends at %s, before its last word at %s, so no MP3+G song",
        "NOTICE: no MP3+G song for the songs without words: %d (%s)",
        "NOTICE: no MP3+G song for the songs without a melody: %d (%s)",
        "ERROR: the MP3+G song %s is not written: its temporary folder was moved or replaced meanwhile",
        "NOTICE: the MP3+G song %s was written meanwhile by another run, and stays as it is",
        "NOTICE: MP3+G songs written meanwhile by another run, left as they are: %d (%s)",
        "\n"
        "Karaoke videos (instead of --ultrastar, with its options):\n"
        "  --video=DIR          write into DIR \"Artist - Title.mp4\" for each song with\n"
        "                       words and a melody: the backing track and the karaoke\n"
        "                       subtitles drawn by libass, in H.264 and AAC by FFmpeg\n"
        "  --video-size=WxH     the picture's size (default: 1280x720)\n"
        "The videos written are listed on standard output.\n",
        "NOTICE: no melody in the file %s, so no video",
        "NOTICE: no words in the file %s, so no video",
        "Replace the video %s?",
        "ERROR: %s exists and is not a video",
        "ERROR: cannot write the video %s: %s",
        "Total videos written: %d\n",
        "ERROR: the backing track of the file %s ends at %s, before its last word at %s, so no video",
        "NOTICE: no video for the songs without words: %d (%s)",
        "NOTICE: no video for the songs without a melody: %d (%s)",
        "ERROR: the video %s is not written: its temporary folder was moved or replaced meanwhile",
        "NOTICE: the video %s was written meanwhile by another run, and stays as it is",
        "NOTICE: videos written meanwhile by another run, left as they are: %d (%s)",
        "ERROR: FFmpeg cannot make the video %s (%s)",
        "versaro-cli: not a valid size for --video-size (WIDTHxHEIGHT, even, 64 to 3840): %s\n",
        "exit status %d",
    },
    {
        "uso: versaro-cli [-r|--subfolders] [--overwrite=ask|all|none] [--utf8] [--from=CODICE]\n"
        "                 [--lrc[=lines|words]] [--ass] [--json] [--offset=SECONDI] [--singers=lead]\n"
        "                 [--] [CARTELLA]\n"
        "     versaro-cli --print [--utf8] [--from=CODICE] [--lrc[=lines|words]] [--ass]\n"
        "                 [--json] [--offset=SECONDI] [--singers=lead] [--] FILE...\n",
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
        "                       .lrc in UTF-8 con il tempo di ogni riga\n"
        "  --lrc=words          il file .lrc con il tempo di ogni sillaba (LRC esteso)\n"
        "  --ass                scrive anche un file .ass: sottotitoli karaoke in UTF-8\n"
        "  --json               scrive anche un file .json per i programmi, in UTF-8: le\n"
        "                       sillabe di ogni riga con i loro tempi e le note della\n"
        "                       melodia su cui sono cantate\n"
        "  --offset=SECONDI     sposta ogni tempo dei file .lrc, .ass e .json (es. -0.25\n"
        "                       o 1.5), mai prima dell'inizio\n"
        "  --singers=lead       di una canzone di pi\xC3\xB9 cantanti (un duetto, i cori), i\n"
        "                       file .lrc, .ass e .json della voce principale soltanto,\n"
        "                       come di una canzone a una voce\n"
        "  --print FILE...      scrive su standard output il testo che il file .txt\n"
        "                       di ciascun FILE riceverebbe (nessun file creato);\n"
        "                       con --lrc, --ass o --json il file .lrc, il file .ass,\n"
        "                       poi l'oggetto JSON su una riga\n"
        "  --                   fine delle opzioni: quel che segue sono nomi\n"
        "  --help               mostra questo aiuto\n"
        "  --version            mostra la versione\n"
        "\n"
        "Standard output elenca i file .txt scritti; messaggi e totali vanno su\n"
        "standard error. Uscita: 0 riuscito, 1 dopo un errore, 2 avvio rifiutato o\n"
        "uso errato, 130 interrotto.\n",
        "versaro-cli: opzione sconosciuta: %s\n",
        "versaro-cli: argomento di troppo: %s\n",
        "versaro-cli: %s non si usa con --print\n",
        "versaro-cli: --print vuole almeno un FILE\n",
        "versaro-cli: codice sconosciuto: %s\n",
        "versaro-cli: secondi non validi per --offset: %s\n",
        "Totale file esaminati: %d\n",
        "Totale testi estratti: %d\n",
        "Totale file scritti: %d\n",
        "File lasciati com'erano: %d (--overwrite=all li sostituisce)\n",
        "versaro-cli: %s \xC3\xA8 un file; per mostrarne le parole: versaro-cli --print %s\n",
        "%s%s  esaminati: %d  estratti: %d",
        "sino",
        "     versaro-cli --ultrastar=DIR [-r|--subfolders] [--overwrite=ask|all|none]\n"
        "                 [--from=CODICE] [--soundfont=FILE] [--melody-volume=PERCENTUALE]\n"
        "                 [--jobs=N] [--] [CARTELLA]\n",
        "\n"
        "Canzoni UltraStar, per i giochi di canto:\n"
        "  --ultrastar=DIR      invece dei file .txt accanto alle canzoni, scrive in DIR\n"
        "                       una cartella \"Artista - Titolo\" per ogni canzone con\n"
        "                       parole e melodia: il suo .txt UltraStar e una base .ogg;\n"
        "                       --overwrite vale per ogni cartella intera\n"
        "  --soundfont=FILE     il SoundFont General MIDI che suona le canzoni\n"
        "                       (predefinito: /usr/share/sounds/sf2/default-GM.sf2)\n"
        "  --melody-volume=PERCENTUALE  il volume della melodia nella base, da 0 a\n"
        "                       100 (predefinito: 50, una guida sotto il resto)\n"
        "  --jobs=N             canzoni preparate insieme (predefinito: una per\n"
        "                       processore)\n"
        "Le cartelle scritte sono elencate su standard output.\n",
        "versaro-cli: %s non si usa con --ultrastar\n",
        "versaro-cli: %s vuole --ultrastar\n",
        "versaro-cli: numero non valido per --jobs: %s\n",
        "versaro-cli: percentuale non valida per --melody-volume: %s\n",
        "versaro-cli: impossibile caricare il sintetizzatore: %s\n",
        "versaro-cli: non \xC3\xA8 un SoundFont: %s\n",
        "versaro-cli: impossibile creare la cartella %s (%s)\n",
        "Artista sconosciuto",
        "AVVISO: nessuna melodia nel file %s, quindi nessuna cartella",
        "AVVISO: nessuna parola nel file %s, quindi nessuna cartella",
        "Sostituire la cartella %s?",
        "ERRORE: %s esiste e non \xC3\xA8 una cartella di canzone",
        "ERRORE: il sintetizzatore non sa suonare il file %s",
        "ERRORE: impossibile scrivere la cartella %s: %s",
        "canzoni: %d di %d  tempo restante: %s",
        "Totale cartelle scritte: %d\n",
        "versaro-cli: --ultrastar vuole la cartella in cui scrivere le canzoni: --ultrastar=DIR\n",
        "versaro-cli: --ultrastar= non nomina alcuna cartella (il nome \xC3\xA8 vuoto)\n",
        "versaro-cli: %s manca in questa compilazione: c'\xC3\xA8 dove si compila con FluidSynth e libsndfile\n"
        "(libfluidsynth-dev e libsndfile1-dev su Debian)\n",
        "ERRORE: la base del file %s finisce a %s, prima dell'ultima parola a %s, quindi nessuna cartella",
        "AVVISO: nessuna cartella per le canzoni senza parole: %d (%s)",
        "AVVISO: nessuna cartella per le canzoni senza melodia: %d (%s)",
        "ERRORE: la cartella %s non \xC3\xA8 scritta: la sua cartella temporanea \xC3\xA8 stata spostata o sostituita"
        " nel frattempo",
        "AVVISO: la cartella %s \xC3\xA8 stata scritta nel frattempo da un'altra esecuzione e resta com'\xC3\xA8",
        "AVVISO: cartelle scritte nel frattempo da un'altra esecuzione, lasciate come sono: %d (%s)",
        "\n"
        "Canzoni MP3+G, per i programmi di karaoke (invece di --ultrastar, con le sue opzioni):\n"
        "  --mp3g=DIR           scrive in DIR \"Artista - Titolo.mp3\" e \"Artista -\n"
        "                       Titolo.cdg\" per ogni canzone con parole e melodia: la\n"
        "                       base e le parole in grafica CD+G, ogni sillaba accesa\n"
        "                       mentre \xC3\xA8 cantata; --overwrite vale per ogni coppia\n"
        "                       intera\n"
        "  --zip                con --mp3g, ogni canzone in un solo \"Artista -\n"
        "                       Titolo.zip\" dei suoi due file\n"
        "Le canzoni MP3+G scritte sono elencate su standard output, ognuna col suo .mp3.\n",
        "AVVISO: nessuna melodia nel file %s, quindi nessuna canzone MP3+G",
        "AVVISO: nessuna parola nel file %s, quindi nessuna canzone MP3+G",
        "Sostituire la canzone MP3+G %s?",
        "ERRORE: %s esiste e non \xC3\xA8 una canzone MP3+G",
        "ERRORE: impossibile scrivere la canzone MP3+G %s: %s",
        "Totale canzoni MP3+G scritte: %d\n",
        "ERRORE: la base del file %s finisce a %s, prima dell'ultima parola a %s, quindi nessuna canzone MP3+G",
        "AVVISO: nessuna canzone MP3+G per le canzoni senza parole: %d (%s)",
        "AVVISO: nessuna canzone MP3+G per le canzoni senza melodia: %d (%s)",
        "ERRORE: la canzone MP3+G %s non \xC3\xA8 scritta: la sua cartella temporanea \xC3\xA8 stata spostata o"
        " sostituita nel frattempo",
        "AVVISO: la canzone MP3+G %s \xC3\xA8 stata scritta nel frattempo da un'altra esecuzione e resta com'\xC3\xA8",
        "AVVISO: canzoni MP3+G scritte nel frattempo da un'altra esecuzione, lasciate come sono: %d (%s)",
        "\n"
        "Video karaoke (invece di --ultrastar, con le sue opzioni):\n"
        "  --video=DIR          scrive in DIR \"Artista - Titolo.mp4\" per ogni canzone\n"
        "                       con parole e melodia: la base e i sottotitoli karaoke\n"
        "                       disegnati da libass, in H.264 e AAC con FFmpeg\n"
        "  --video-size=LxA     la misura dell'immagine (predefinita: 1280x720)\n"
        "I video scritti sono elencati su standard output.\n",
        "AVVISO: nessuna melodia nel file %s, quindi nessun video",
        "AVVISO: nessuna parola nel file %s, quindi nessun video",
        "Sostituire il video %s?",
        "ERRORE: %s esiste e non \xC3\xA8 un video",
        "ERRORE: impossibile scrivere il video %s: %s",
        "Totale video scritti: %d\n",
        "ERRORE: la base del file %s finisce a %s, prima dell'ultima parola a %s, quindi nessun video",
        "AVVISO: nessun video per le canzoni senza parole: %d (%s)",
        "AVVISO: nessun video per le canzoni senza melodia: %d (%s)",
        "ERRORE: il video %s non \xC3\xA8 scritto: la sua cartella temporanea \xC3\xA8 stata spostata o sostituita nel"
        " frattempo",
        "AVVISO: il video %s \xC3\xA8 stato scritto nel frattempo da un'altra esecuzione e resta com'\xC3\xA8",
        "AVVISO: video scritti nel frattempo da un'altra esecuzione, lasciati come sono: %d (%s)",
        "ERRORE: FFmpeg non riesce a fare il video %s (%s)",
        "versaro-cli: misura non valida per --video-size (LARGHEZZAxALTEZZA, pari, da 64 a 3840): %s\n",
        "stato di uscita %d",
    },
};

}  // namespace

// Gives the text `id` in the language the caller names, whatever language the rest of the run
// uses. The strings in kTexts carry no key, so a text is known only by its place in its row: the
// English row comes first, then the Italian, and both must list the texts in the same order. A
// string added, dropped or moved in one row alone shifts every later text of that row by one
// place, and the compiler accepts it as long as the row holds no more than kCliTexts strings.
const char* CliTextIn(Language language, CliText id)
{
    // The whole table is handed over, both rows, and the lookup picks the row by `language` and
    // the text by `id`. A row with fewer strings than kCliTexts still compiles, and its last
    // places are then null pointers, so a new text needs its string in both rows. The strings are
    // literals: they last for the whole run and must be neither changed nor freed. Accented
    // letters are written as UTF-8 bytes, so one such letter counts as two in strlen: "\xC3\xA8"
    // is one letter, two bytes.
    return TableTextIn(kTexts, language, id);
}

// Gives the text `id` with no language from the caller: the choice is left to TableTextOf. A
// caller therefore cannot tell which row it gets, and must pass arguments that suit either one.
// Many texts are printf formats, so their two versions need the same conversions in the same
// order: the progress line takes two strings and then two numbers both as "%s%s  examined: %d
// extracted: %d" and as "%s%s  esaminati: %d  estratti: %d". A translation that swapped a %s with
// a %d would make printf read the wrong type of argument.
const char* CliTextOf(CliText id)
{
    // The same table as in CliTextIn, so both functions give the same wording for the same
    // language. kTexts has internal linkage, and these two functions are its only way out to other
    // source files. Some texts are data rather than messages: the answer letters are "yans" in
    // English and "sino" in Italian, each in the order yes, yes to all, no, no to all. The second
    // letter is thus "a" in one and "i" in the other for the same answer, and the four must stay
    // distinct and in that order in both rows.
    return TableTextOf(kTexts, id);
}
