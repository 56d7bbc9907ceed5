// The timed-lyrics (.lrc) form of a text: "[mm:ss.xx]" stamps and header tags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Appends the stamp of a time in microseconds: "[mm:ss.xx]", hundredths
// rounded to the nearest, minutes in two digits or as many as they need.
void AppendLrcStamp(std::string& out, int64_t us);

// A KAR information line's text as a tag value: control characters dropped,
// spaces trimmed at both ends.
std::string LrcTagValue(const char* bytes, size_t n);

// Appends "[name:value]" and CR LF; nothing for an empty value.
void AppendLrcTag(std::string& out, const char* name, const std::string& value);
