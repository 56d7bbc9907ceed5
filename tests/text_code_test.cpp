// ProgramText: the program's texts, kept in UTF-8, in the code the process speaks.
#include "platform/text_code.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

struct TextCase {
    const char* name;
    const char* utf8;
    const char* windows1252;
};

const TextCase kTexts[] = {
    {"plain ASCII", "Totale file esaminati", "Totale file esaminati"},
    {"e grave", "Il percorso \"%s\" non è valido!", "Il percorso \"%s\" non \xE8 valido!"},
    {"a grave and u grave", "verrà, più", "verr\xE0, pi\xF9"},
};

// Windows-1252 where the process speaks it (without the program's manifest,
// as this test program runs); UTF-8 where the system honours a manifest that
// asks for it.
const char* InCodeInForce(const TextCase& text)
{
    return GetACP() == CP_UTF8 ? text.utf8 : text.windows1252;
}

TEST(ProgramText, IsInTheCodeInForce)
{
    for (const TextCase& text : kTexts) {
        SCOPED_TRACE(text.name);
        EXPECT_STREQ(ProgramText(text.utf8), InCodeInForce(text));
    }
}

}  // namespace
