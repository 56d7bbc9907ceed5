// Dialog units to pixels for a dialog in "MS Sans Serif" 8, the font of the
// program's templates.
#pragma once

#include <windows.h>

// Maps x, y, width and height each on its own, as the dialog manager places
// controls. MapDialogRect answers only for the caller's own dialogs, so this
// makes one, hidden, with the same font.
RECT DialogUnitsToPixels(int x, int y, int width, int height);
