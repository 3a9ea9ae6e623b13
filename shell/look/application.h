#pragma once
// What the program sets up on its application object before any window exists.

#include <QTranslator>

namespace kubrano {

// Title "kubrano.exe" (the caption of every message box), the flask icon and
// the desktop entry that names the program on Wayland.
void SetUpApplication();

// Loads Qt's own German strings into `translator` and installs it, so
// shortcuts read "Strg+H". Without them the English words stay; returns which.
bool InstallQtGermanStrings(QTranslator& translator);

}  // namespace kubrano
