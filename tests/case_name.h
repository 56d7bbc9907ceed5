// The name of a case of a table test: the case's own name, each character a
// test name cannot hold turned into '_', so that a failure reads as the case.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

inline std::string CaseNameOf(const char* name)
{
    std::string n;
    for (const char* p = name; *p; p++)
        n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
}

struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return CaseNameOf(info.param.name);
    }
};
