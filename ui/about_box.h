// CAboutBox: the program's name, version, author and web address, opened from
// the main window's system menu.
#pragma once

#include "winui/dialog.h"

class CAboutBox : public CDialog {
public:
    CAboutBox();
};
