// The code of the program's own texts. Windows shows them in Windows-1252,
// as the file names they are shown with; elsewhere both are UTF-8.
#pragma once

#if defined(_WIN32)
#define TEXT_E_GRAVE "\xE8"
#else
#define TEXT_E_GRAVE "\xC3\xA8"
#endif
