#pragma once
// What the program sets up on its application object before any window exists.

#include <QFont>
#include <QTranslator>
#include <optional>
#include <string>

#include "platform/display/gtk_look.h"

namespace kubrano {

// Title "kubrano.exe" (the caption of every message box) and the desktop
// entry that names the program on Wayland. Where the program stands in for
// Qt's GTK platform theme, GTK's font for menus and boxes and GTK's icon
// theme, as that theme would give them.
void SetUpApplication(const std::optional<GtkLook>& gtkLook = std::nullopt);

// The parts of the start that draw no text, made while the fonts are chosen
// on their own thread (process_settings.h): the flask icon, decoded, and
// Qt's accessibility bridge, which makes its round trips to the session's
// buses now rather than at the first widget.
void SetUpWhileFontsAreChosen();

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
