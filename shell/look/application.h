#pragma once
// What the program sets up on its application object before any window exists.

#include <QTranslator>

namespace kubrano {

// Title "kubrano.exe" (the caption of every message box), the flask icon and
// the desktop entry that names the program on Wayland.
void SetUpApplication();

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
