// The scanner's search between events, in each way this build can read several
// bytes at once, and the choice among them at run time (quiet_search.cpp).
#pragma once

// Returns the first byte of [p, end) that may take the scanner out of its
// quiet state between events, or end.
typedef const unsigned char* (*QuietSearch)(const unsigned char* p, const unsigned char* end);

struct QuietSearchVariant {
    const char* szName;   // letters, digits and '_' only: the tests name their cases after it
    QuietSearch pfnSearch;
    bool (*pfnRuns)();    // whether this processor has what the variant needs
};

// Every variant this build holds, the fastest first. The last, "word", is
// plain C++ and runs on every processor.
extern const QuietSearchVariant kQuietSearches[];
extern const int kQuietSearchCount;

// The variant of that name, where this processor runs it; null otherwise.
const QuietSearchVariant* RunnableQuietSearch(const char* szName);

// The variant the environment's VERSARO_QUIET_SEARCH names, where this
// processor runs it, so that the tests can take every scan through each;
// otherwise the first of kQuietSearches that this processor runs.
QuietSearch ChosenQuietSearch();
