// versaro-cli [FOLDER]: a whole extraction run, as the window's "Estrai testi" does.
#pragma once

#include "base/types.h"
#include "runner/extraction_job.h"

// Runs from the folder as typed (the working directory when null). Returns the
// exit status: 0, 1 after an error message, 2 for a refused start, 130 when interrupted.
// The options may ask for the text in UTF-8 or timed lyrics.
int RunExtraction(const char* folder, BOOL bSubfolders, OverwritePolicy policy, const SongOptions& options);
