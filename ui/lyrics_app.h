// CLyricsApp: the application object, which runs the main window.
#pragma once

#include "winui/win_app.h"

class CLyricsApp : public CWinApp {
public:
    // Runs the main window as a modal dialog; FALSE, so the program ends with it.
    BOOL InitInstance() override;
};
