// The program's own texts (implemented in text_code_win32.cpp and
// text_code_posix.cpp). The source holds them in UTF-8. Windows shows them in
// the process's code page: UTF-8 where the program's manifest is honoured,
// Windows-1252 on older systems that ignore it, as the names they are shown with.
#pragma once

// The text in the code in force, converted on first use and kept. Texts in
// plain ASCII read the same in every code and need no call.
const char* ProgramText(const char* utf8);
