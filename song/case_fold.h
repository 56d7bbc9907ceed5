// Names compared as exFAT and NTFS compare them: Unicode's simple case
// folding, one code point for one (scripts/case-fold-table makes its table).
#pragma once

#include <cstdint>
#include <string>

// The code point that `c` folds to; `c` itself for one without a case.
uint32_t FoldCodePoint(uint32_t c);

// The UTF-8 text with each character folded: two names that one of these
// file systems holds as one name give one text. Bytes that are no UTF-8 stay.
std::string FoldCase(const std::string& text);
