// The tests' entry point: the run's texts in Italian, the language the tests
// read them in, chosen before any test starts as a program chooses at its start.
#include <gtest/gtest.h>

#include "texts/run_texts.h"

int main(int argc, char** argv)
{
    SetRunLanguage(kLanguageItalian);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
