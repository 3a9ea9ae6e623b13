// Start-up: application, main window, hidden splash window, message loop; the end.

#include <QApplication>

#include <cstdio>

#include "app/main_window.h"
#include "app/splash_window.h"
#include "platform/process/process_end.h"
#include "platform/process/process_settings.h"
#include "platform/process/process_start.h"
#include "shell/draw/pixel_format.h"
#include "shell/look/application.h"
#include "shell/look/first_placement.h"
#include "shell/look/window_look.h"

int main(int argc, char** argv) {
    kubrano::ProcessStart start;
    if (const auto& problem = start.Problem()) {
        std::fprintf(stderr, "kubrano: %s\n", problem->c_str());
        return 1;
    }
    QApplication app(argc, argv);
    start.QtConnected();
    // A window that cannot be painted shows nothing at all, not even a box to say so.
    if (const auto problem = kubrano::UnpaintableScreen()) {
        std::fprintf(stderr, "kubrano: %s\n", problem->c_str());
        return 1;
    }
    kubrano::SetUpApplication(start.GtkLookInsteadOfTheme());
    kubrano::GermanKeyNames keyNames;
    QApplication::installTranslator(&keyNames);
    {  // After the key names: the texts shown include the menu's shortcuts.
        kubrano::FontSettings fonts(kubrano::FontsDrawnWith(), kubrano::TextsShown());
        kubrano::SetUpWhileFontsAreChosen();
        fonts.Apply();
    }

    int status = 0;
    {  // the windows, with the sound and the joystick, are closed when this block ends
        kubrano::TFAnwendung FAnwendung;
        kubrano::TFSplash FSplash(&FAnwendung);
        FAnwendung.SetSplash(&FSplash);

        const kubrano::FirstPlacement placement(FAnwendung, [&](const std::optional<QMargins>& frame) {
            return FAnwendung.ClientSizeFor(frame);
        });
        FAnwendung.show();
        status = QApplication::exec();
    }
    return kubrano::EndProgram(status);
}
