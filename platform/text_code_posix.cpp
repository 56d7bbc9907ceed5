// The program's texts elsewhere than on Windows (implements text_code.h): the
// terminal and the file names speak UTF-8 already.
#include "platform/text_code.h"

const char* ProgramText(const char* utf8)
{
    return utf8;
}
