// The command line's own texts, beside the run's (texts/run_texts.h): one table
// per language, indexed by the same ids, in the language the run speaks.
#pragma once

#include "platform/user_language.h"

enum CliText {
    kCliUsage,              // the short usage, some lines
    kCliHelp,               // what follows the usage for --help
    kCliUnknownOption,      // bad usage, one line each; %s the option
    kCliExtraArgument,      // %s the name too many
    kCliNotWithPrint,       // %s the option that only a run takes
    kCliPrintWithoutFile,
    kCliUnknownCode,        // %s the code
    kCliBadOffset,          // %s the seconds
    kCliTotalExamined,      // the totals at the end of a run; %d the count
    kCliTotalFound,         // the songs whose words were kept
    kCliTotalWritten,       // the files written, where a song may give several
    kCliTotalLeft,          // the files left as they were, and how to replace them
    kCliFolderIsFile,       // a file given for the folder; %s and %s its name
    kCliStatus,             // the status line: %s "..." or nothing, %s the folder's end, %d and %d the counts
    kCliAnswerLetters,      // the letters that answer the overwrite question: yes, yes to all, no, no to all
    // UltraStar songs, offered only by builds that render them.
    kCliUltraStarUsage,     // the usage's lines of --ultrastar
    kCliUltraStarHelp,      // the help of its options, after the rest
    kCliNotWithUltraStar,   // %s an option that --ultrastar does not take
    kCliNeedsUltraStar,     // %s an option that only --ultrastar takes
    kCliBadJobs,            // %s the number
    kCliBadMelodyVolume,    // %s the percent
    kCliNoSynthesizer,      // %s why FluidSynth or libsndfile did not load
    kCliNoSoundFont,        // %s the file
    kCliCannotMakeFolder,   // %s the folder DIR, %s why
    kCliUnknownArtist,      // the artist of a song that names none
    kCliNoMelody,           // a notice; %s the song
    kCliNoWords,            // a notice; %s the song
    kCliSongOverwrite,      // the question before a song folder is replaced; %s the folder
    kCliSongNameTaken,      // an error; %s the folder, taken by something else
    kCliSongBadMidi,        // an error; %s the song
    kCliSongCannotWrite,    // an error; %s the folder, %s the system's reason
    kCliSongStatus,         // the status line: %d songs done, %d of the total, %s the time left
    kCliTotalSongs,         // the total at the end; %d the song folders written
    kCliUltraStarNoDir,     // --ultrastar without =DIR
    kCliUltraStarEmptyDir,  // --ultrastar= with an empty name
    kCliNoUltraStar,        // --ultrastar in a build without it; %s the option
    kCliSongCut,            // an error; %s the song, %s where its backing track ends, %s its last sung word
    kCliNoWordsSummary,     // the notices of a run on a terminal: %d the songs, %s the first names
    kCliNoMelodySummary,
    kCliSongFolderMoved,    // an error; %s the folder, whose temporary folder someone moved or replaced
    kCliSongWrittenMeanwhile,      // a notice; %s the folder, written by another run after the song was read
    kCliWrittenMeanwhileSummary,   // as kCliNoWordsSummary
    // MP3+G songs for karaoke hosts: as the song folders' texts above.
    kCliPairHelp,           // the help of --mp3g, after --ultrastar's
    kCliPairNoMelody,
    kCliPairNoWords,
    kCliPairOverwrite,
    kCliPairNameTaken,
    kCliPairCannotWrite,
    kCliPairTotal,
    kCliPairCut,
    kCliPairNoWordsSummary,
    kCliPairNoMelodySummary,
    kCliPairMoved,
    kCliPairWrittenMeanwhile,
    kCliPairMeanwhileSummary,
    // Karaoke videos: as the song folders' texts above.
    kCliVideoHelp,          // the help of --video and --video-size
    kCliVideoNoMelody,
    kCliVideoNoWords,
    kCliVideoOverwrite,
    kCliVideoNameTaken,
    kCliVideoCannotWrite,
    kCliVideoTotal,
    kCliVideoCut,
    kCliVideoNoWordsSummary,
    kCliVideoNoMelodySummary,
    kCliVideoMoved,
    kCliVideoWrittenMeanwhile,
    kCliVideoMeanwhileSummary,
    kCliNoEncoder,          // an error; %s the video, %s why FFmpeg could not make it
    kCliBadVideoSize,       // %s the size
    kCliExitStatus,         // why FFmpeg could not make a video: %d its exit status
    kCliTexts,
};

// A text of a language's table, in UTF-8 as written.
const char* CliTextIn(Language language, CliText id);
// The text in the run's language, in the code in force.
const char* CliTextOf(CliText id);
