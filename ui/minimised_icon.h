// Where the minimised main window draws its icon.
#pragma once

#include <windows.h>

// Centred in a client area of cxClient by cyClient, for an icon of cxIcon by cyIcon.
inline POINT IconOrigin(int cxClient, int cyClient, int cxIcon, int cyIcon)
{
    return POINT{(cxClient - cxIcon + 1) / 2, (cyClient - cyIcon + 1) / 2};
}
