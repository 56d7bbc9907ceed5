// The user's language elsewhere than on Windows (implements user_language.h):
// the desktop's locale is the environment's.
#include "platform/user_language.h"

Language UserLanguage()
{
    return EnvironmentLanguage();
}
