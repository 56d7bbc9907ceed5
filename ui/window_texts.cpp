// The tables of the window's own texts, English and Italian, written in UTF-8.
#include "ui/window_texts.h"

#include "texts/run_texts.h"

namespace {

// Holds the window's wording in one table, a row per language and a column per WindowText id, and
// hands it out through two lookups that share it. Nothing but position ties a string to its id:
// kWindowCode1252 is 4, so [0][4] is "Windows-1252 (Western European)" and [1][4] its Italian
// counterpart. A new id therefore needs its string at the same place in both rows; a row left
// short compiles, with null pointers at its end. Adjacent literals join into one entry, so a comma
// lost between entries merges them and shifts all later ones. The help and the bad delay message
// each carry one %s, which a translation has to keep.
const char* const kTexts[kLanguages][kWindowTexts] = {
    {
        "E&xit",
        "S&top",
        "                  About Versaro %s\n\n"
        "Versaro extracts the lyrics of songs from .mid and .kar files (where the files hold them).\n\n"
        "Type in the \"Current folder\" box the folder that holds the files whose lyrics you want. If \"Search in "
        "subfolders\" is ticked, every folder below it is searched too.\n\n"
        "For every lyric found, a .txt file is made with the same name as the .mid or .kar file it was "
        "extracted from.\n\n"
        "\"Options…\" on the window's system menu chooses whether the text (.txt) is written in UTF-8 and whether "
        "timed lyrics (.lrc) and karaoke subtitles (.ass), always in UTF-8, are written beside it.\n\n"
        "The Versaro team\n"
        "versaro@example.org\n"
        "http://www.example.org/versaro",
        "Automatic",
        "Windows-1252 (Western European)",
        "Windows-1250 (Central European)",
        "Windows-1251 (Cyrillic)",
        "Windows-1253 (Greek)",
        "Windows-1254 (Turkish)",
        "Windows-1257 (Baltic)",
        "932 (Japanese)",
        "936 (Simplified Chinese)",
        "949 (Korean)",
        "950 (Traditional Chinese)",
        "UTF-8",
        "None",
        "By line",
        "By word",
        "Not a valid delay: \"%s\".\n\nGive the seconds, for example 1.5 or -0.25.",
        "The options cannot be saved in the registry.",
    },
    {
        "&Esci",
        "&Interrompi",
        "                  Informazioni su Versaro %s\n\n"
        "Versaro è un programma che permette l'estrazione del testo della canzone dai file .mid e/o .kar "
        "(quando questo è presente).\n\n"
        "Indicare nella casella \"Cartella corrente\" la cartella che contiene i file da cui si vuole estrarre il "
        "testo. Se \"Ricerca nelle Sottocartelle\" è spuntata, la ricerca verrà effettuata in tutte le cartelle "
        "sottostanti.\n\n"
        "Per ogni testo trovato, viene creato un file .txt con lo stesso nome del file .mid o .kar da cui è stato "
        "estratto.\n\n"
        "Con \"Opzioni…\" nel menu di sistema della finestra si sceglie se scrivere il testo (.txt) in UTF-8 e, "
        "accanto, i testi sincronizzati (.lrc) e i sottotitoli karaoke (.ass), sempre in UTF-8.\n\n"
        "Il team di Versaro\n"
        "versaro@example.org\n"
        "http://www.example.org/versaro",
        "Automatico",
        "Windows-1252 (Europa occidentale)",
        "Windows-1250 (Europa centrale)",
        "Windows-1251 (cirillico)",
        "Windows-1253 (greco)",
        "Windows-1254 (turco)",
        "Windows-1257 (baltico)",
        "932 (giapponese)",
        "936 (cinese semplificato)",
        "949 (coreano)",
        "950 (cinese tradizionale)",
        "UTF-8",
        "Nessuno",
        "Per riga",
        "Per parola",
        "Ritardo non valido: \"%s\".\n\nIndicare i secondi, per esempio 1,5 oppure -0,25.",
        "Impossibile salvare le opzioni nel registro.",
    },
};

}  // namespace

// The caller names the language here, so the row chosen does not depend on the run's own. The id
// must be one of the texts; kWindowTexts is only their count, one past the last column.
const char* WindowTextIn(Language language, WindowText id)
{
    return TableTextIn(kTexts, language, id);
}

const char* WindowTextOf(WindowText id)
{
    // No language is passed, unlike in WindowTextIn: the row follows the run's language at the
    // time of the call. The result may differ in its bytes from the UTF-8 literal in the table.
    return TableTextOf(kTexts, id);
}
