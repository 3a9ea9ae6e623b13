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

// The German words of the menu's shortcuts ("Strg+H"), the program's own:
// installed on the application, they need no catalogue of Qt's. Every other
// text of Qt's stays as Qt has it.
class GermanKeyNames : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override;
};

}  // namespace kubrano
