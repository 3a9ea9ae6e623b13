#pragma once
// What the program sets up on its application object before any window exists.

#include <QFont>
#include <QTranslator>
#include <optional>
#include <string>

#include "platform/display/gtk_look.h"

namespace kubrano {

// Title "kubrano.exe" (the caption of every message box), the flask icon and
// the desktop entry that names the program on Wayland. Where the program
// stands in for Qt's GTK platform theme, GTK's font for menus and boxes and
// GTK's icon theme, as that theme would give them.
void SetUpApplication(const std::optional<GtkLook>& gtkLook = std::nullopt);

// The font Qt's GTK theme makes of GTK's font name: the family before the
// last space, the size after it in whole points.
QFont FontOfGtkName(const std::string& name);

// Loads Qt's own German strings into `translator` and installs it, so
// shortcuts read "Strg+H". Without them the English words stay; returns which.
bool InstallQtGermanStrings(QTranslator& translator);

}  // namespace kubrano
