// The choice of the user's language: gettext's rule over the locale
// variables, Windows' over the interface language.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <string>

#include "platform/user_language.h"
#include "tests/case_name.h"

namespace {

// The choice between English and Italian is checked from locale values, from Windows language ids
// and from the process's real environment. The locale rows serve twice: first as arguments to
// LanguageFromLocale, then written to the environment by SetVariable and read back through
// EnvironmentLanguage. The second use changes state shared by the whole process, so the test saves
// the three variables before its rows and writes them back afterwards.
struct LocaleCase {
    const char* name;
    const char* lcAll;        // nullptr: unset
    const char* lcMessages;
    const char* lang;
    Language expected;
};

// The first value that is neither null nor empty decides alone, even when it names no known
// language: LC_MESSAGES "C" gives English although LANG is "it_IT".
const LocaleCase kLocaleCases[] = {
    {"none set", nullptr, nullptr, nullptr, kLanguageEnglish},
    {"LANG Italian", nullptr, nullptr, "it_IT.UTF-8", kLanguageItalian},
    {"LANG Italian of Switzerland", nullptr, nullptr, "it_CH", kLanguageItalian},
    {"LANG the language alone", nullptr, nullptr, "it", kLanguageItalian},
    {"LANG C", nullptr, nullptr, "C", kLanguageEnglish},
    {"LANG C.UTF-8", nullptr, nullptr, "C.UTF-8", kLanguageEnglish},
    {"LANG POSIX", nullptr, nullptr, "POSIX", kLanguageEnglish},
    {"LANG German", nullptr, nullptr, "de_DE.UTF-8", kLanguageEnglish},
    {"LANG English", nullptr, nullptr, "en_US.UTF-8", kLanguageEnglish},
    {"LC_MESSAGES before LANG", nullptr, "it_IT", "en_US", kLanguageItalian},
    {"LC_MESSAGES C before LANG", nullptr, "C", "it_IT", kLanguageEnglish},
    {"LC_ALL before both", "C", "it_IT", "it_IT", kLanguageEnglish},
    {"LC_ALL Italian before both", "it_IT.UTF-8", "en_US", "C", kLanguageItalian},
    {"empty LC_ALL is passed over", "", nullptr, "it_IT", kLanguageItalian},
    {"empty LC_MESSAGES is passed over", nullptr, "", "it_IT", kLanguageItalian},
    {"all empty", "", "", "", kLanguageEnglish},
    {"the locale begins with it, not holds it", nullptr, nullptr, "en_IT", kLanguageEnglish},
};

class LocaleLanguage : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleLanguage, FollowsGettextsOrder)
{
    const LocaleCase& c = GetParam();
    EXPECT_EQ(LanguageFromLocale(c.lcAll, c.lcMessages, c.lang), c.expected);
}

INSTANTIATE_TEST_SUITE_P(UserLanguage, LocaleLanguage, ::testing::ValuesIn(kLocaleCases), CaseName());

TEST(UserLanguage, WindowsInterfaceLanguageByItsPrimaryLanguage)
{
    // The low ten bits of an id hold the primary language, the bits above them the country: 0x0810
    // & 0x3FF is 0x10, the same as for 0x0410.
    const struct {
        unsigned short langId;
        Language expected;
    } rows[] = {
        {0x0410, kLanguageItalian},   // Italian (Italy)
        {0x0810, kLanguageItalian},   // Italian (Switzerland)
        {0x0010, kLanguageItalian},   // Italian, neutral
        {0x0409, kLanguageEnglish},   // English (United States)
        {0x0407, kLanguageEnglish},   // German
        {0x0000, kLanguageEnglish},   // none
    };
    for (const auto& row : rows)
        EXPECT_EQ(LanguageFromUiLanguage(row.langId), row.expected) << std::hex << row.langId;
}

// Sets a variable of the process's environment; an empty value reads as unset
// to the rule. The strings stay for the process's life, as putenv keeps them.
void SetVariable(const std::string& name, const char* value)
{
    // A deque leaves its elements in place when it grows at the end. A vector would move the
    // strings, and the environment would keep pointers to freed memory.
    static std::deque<std::string> s_settings;
    s_settings.push_back(name + "=" + (value ? value : ""));
    putenv(&s_settings.back()[0]);
}

TEST(UserLanguage, TheEnvironmentsIsReadFromItsVariables)
{
    const char* const kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string saved[3];
    // The values are copied because later changes to the environment may invalidate getenv's
    // pointer. A null must not reach std::string, so an unset variable is saved as empty.
    for (int i = 0; i < 3; i++)
        saved[i] = std::getenv(kNames[i]) ? std::getenv(kNames[i]) : "";
    for (const LocaleCase& c : kLocaleCases) {
        SCOPED_TRACE(c.name);
        // All three are set for each row, a null one as empty, so that nothing from the row before
        // can decide.
        SetVariable("LC_ALL", c.lcAll);
        SetVariable("LC_MESSAGES", c.lcMessages);
        SetVariable("LANG", c.lang);
        // A failure here must not leave the test, or the variables would not be restored below.
        EXPECT_EQ(EnvironmentLanguage(), c.expected);
    }
    for (int i = 0; i < 3; i++)
        SetVariable(kNames[i], saved[i].c_str());
}

}  // namespace
