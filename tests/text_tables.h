// Walks a program's tables of texts, one per language and indexed by the same
// ids: every id has a text in each, with the same conversions, and no text
// holds a word of the other language.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "platform/user_language.h"

// A table's text: (language, id) to the text, nullptr where none is written.
using TextLookup = const char* (*)(Language, int);

// The printf conversions of a text in order, such as "sd"; "%%" is none.
inline std::string ConversionsOf(const char* text)
{
    std::string conversions;
    for (const char* p = text; *p; p++) {
        if (*p != '%')
            continue;
        p++;
        while (*p && std::strchr("-+ #0123456789.*l", *p))
            p++;
        if (!*p)
            break;
        if (*p != '%')
            conversions += *p;
    }
    return conversions;
}

// The words of a text, small: runs of letters (any byte beyond ASCII counts as
// one). Names of options, extensions and conversions are not words of a language.
inline std::set<std::string> WordsOf(const char* text)
{
    std::set<std::string> words;
    std::string word;
    char before = ' ';
    for (const char* p = text;; p++) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c && (std::isalpha(c) || c >= 0x80)) {
            word += static_cast<char>(std::tolower(c));
            continue;
        }
        if (!word.empty() && !std::strchr("-.%=|", before))
            words.insert(word);
        if (!c)
            return words;
        word.clear();
        before = *p;
    }
}

// Checks every text of a table of nTexts ids; `shared` lists the words both
// languages write alike (names, technical terms).
inline void ExpectWholeTables(TextLookup lookup, int nTexts, const std::set<std::string>& shared)
{
    std::set<std::string> vocabulary[kLanguages];
    for (int language = 0; language < kLanguages; language++)
        for (int id = 0; id < nTexts; id++)
            if (const char* text = lookup(static_cast<Language>(language), id))
                for (const std::string& word : WordsOf(text))
                    vocabulary[language].insert(word);

    for (int id = 0; id < nTexts; id++) {
        SCOPED_TRACE("text " + std::to_string(id));
        const char* english = lookup(kLanguageEnglish, id);
        const char* italian = lookup(kLanguageItalian, id);
        ASSERT_NE(english, nullptr);
        ASSERT_NE(italian, nullptr);
        EXPECT_EQ(ConversionsOf(english), ConversionsOf(italian)) << english << "\n" << italian;
        for (int language = 0; language < kLanguages; language++) {
            const std::set<std::string>& other = vocabulary[1 - language];
            const char* text = lookup(static_cast<Language>(language), id);
            for (const std::string& word : WordsOf(text))
                EXPECT_TRUE(!other.count(word) || shared.count(word))
                    << "\"" << word << "\" of the other language in: " << text;
        }
    }
}
