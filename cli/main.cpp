// versaro-cli: the command-line front end of the lyric extractor.
#include <cstdio>
#include <cstring>

#include "cli/cli_texts.h"
#include "cli/print_command.h"
#include "cli/run_command.h"
#include "platform/console.h"
#include "platform/user_language.h"
#include "song/song_code.h"
#include "song/time_offset.h"
#include "texts/run_texts.h"
#ifdef VERSARO_ULTRASTAR
#include "cli/ultrastar_command.h"
#endif

namespace {

const char kVersion[] = "versaro-cli " VERSARO_VERSION "\n";
const char kFromOption[] = "--from=";
const char kOffsetOption[] = "--offset=";
#ifndef VERSARO_ULTRASTAR
// Named by builds without it, to say why it is missing.
const char kUltraStarOption[] = "--ultrastar";
const size_t kUltraStarLength = sizeof kUltraStarOption - 1;
#endif

// The short usage, with --ultrastar's lines where the build offers it.
void PutUsage(FILE* out)
{
    std::fputs(CliTextOf(kCliUsage), out);
#ifdef VERSARO_ULTRASTAR
    // Both texts end in a newline, so these lines continue the list of usages.
    std::fputs(CliTextOf(kCliUltraStarUsage), out);
#endif
}

// Bad usage: what was wrong in one line, then the short usage.
int BadUsage(CliText text, const char* arg)
{
    // The text is the format itself, so it may hold one %s at most. kCliPrintWithoutFile has none,
    // and the argument is then ignored.
    std::fprintf(stderr, CliTextOf(text), arg);
    PutUsage(stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    UseProgramTextCode();
    // The language of the environment, as gettext reads it, on every system.
    SetRunLanguage(EnvironmentLanguage());
    BOOL bSubfolders = FALSE;
    BOOL bPrint = FALSE;
    const char* runOption = nullptr;   // the first option that only a run takes
    const char* textOption = nullptr;  // the first option of the text files alone
    OverwritePolicy policy = IsTerminal(stdin) ? kPolicyAsk : kPolicySkipAll;
    BOOL bOptionsEnded = FALSE;
#ifdef VERSARO_ULTRASTAR
    UltraStarRequest ultraStar;
    CliText bad;
    const char* value;
#endif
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
                PutUsage(stdout);
                std::fputs(CliTextOf(kCliHelp), stdout);
#ifdef VERSARO_ULTRASTAR
                std::fputs(CliTextOf(kCliUltraStarHelp), stdout);
                std::fputs(CliTextOf(kCliPairHelp), stdout);
                std::fputs(CliTextOf(kCliVideoHelp), stdout);
#endif
                return 0;
            } else if (std::strcmp(arg, "--version") == 0) {
                std::fputs(kVersion, stdout);
                return 0;
            } else if (std::strcmp(arg, "--print") == 0) {
                bPrint = TRUE;
            } else if (std::strcmp(arg, "--utf8") == 0) {
                options.bUtf8 = TRUE;
                textOption = textOption ? textOption : arg;
            } else if (std::strcmp(arg, "--lrc") == 0 || std::strcmp(arg, "--lrc=lines") == 0) {
                options.bLrc = TRUE;
                options.lrcForm = kLrcLines;
                textOption = textOption ? textOption : arg;
            } else if (std::strcmp(arg, "--lrc=words") == 0) {
                options.bLrc = TRUE;
                options.lrcForm = kLrcWords;
                textOption = textOption ? textOption : arg;
            } else if (std::strcmp(arg, "--ass") == 0) {
                options.bAss = TRUE;
                textOption = textOption ? textOption : arg;
            } else if (std::strcmp(arg, "--json") == 0) {
                options.bJson = TRUE;
                textOption = textOption ? textOption : arg;
            } else if (std::strcmp(arg, "--singers=lead") == 0) {
                options.bLeadOnly = TRUE;
            } else if (std::strncmp(arg, kOffsetOption, std::strlen(kOffsetOption)) == 0) {
                const char* seconds = arg + std::strlen(kOffsetOption);
                if (!ParseOffset(seconds, &options.nOffset))
                    return BadUsage(kCliBadOffset, seconds);
                textOption = textOption ? textOption : arg;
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
#ifdef VERSARO_ULTRASTAR
            } else if (ParseUltraStarOption(arg, ultraStar, &bad, &value)) {
                if (bad != kCliTexts)
                    return BadUsage(bad, value);
                if (ultraStar.dir && !runOption)
                    runOption = arg;
#else
            } else if (std::strncmp(arg, kUltraStarOption, kUltraStarLength) == 0
                       && (arg[kUltraStarLength] == '\0' || arg[kUltraStarLength] == '=')) {
                return BadUsage(kCliNoUltraStar, kUltraStarOption);
#endif
            } else {
                return BadUsage(kCliUnknownOption, arg);
            }
            continue;
        }
        argv[1 + nNames++] = arg;
    }
    char** names = argv + 1;
    if (!options.SetFromCode(code))
        return BadUsage(kCliUnknownCode, code);

#ifdef VERSARO_ULTRASTAR
    if (!ultraStar.dir && ultraStar.onlyOption)
        return BadUsage(kCliNeedsUltraStar, ultraStar.onlyOption);
#endif
    if (bPrint) {
        if (runOption)
            return BadUsage(kCliNotWithPrint, runOption);
        if (nNames == 0)
            return BadUsage(kCliPrintWithoutFile, "");
        return PrintLyrics(nNames, names, options);
    }
    if (nNames > 1)
        return BadUsage(kCliExtraArgument, names[1]);
#ifdef VERSARO_ULTRASTAR
    if (ultraStar.dir) {
        if (textOption)
            return BadUsage(kCliNotWithUltraStar, textOption);
        // A .zip holds an MP3+G song's two files.
        if (ultraStar.bZip && ultraStar.output != kOutputPairs)
            return BadUsage(kCliNotWithUltraStar, "--zip");
        return RunUltraStar(ultraStar, nNames == 1 ? names[0] : nullptr, bSubfolders, policy, options);
    }
#endif
    return RunExtraction(nNames == 1 ? names[0] : nullptr, bSubfolders, policy, options);
}
