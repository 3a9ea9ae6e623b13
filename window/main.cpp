// Start-up: application, main window, hidden splash window, message loop.

#include <QApplication>

#include "window/application.h"
#include "window/main_window.h"
#include "window/splash_window.h"
#include "window/window_look.h"

// Sets up the application and both windows, then runs the message loop. The splash window is given
// the main window's address, so it is declared after it and destroyed before it.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kubrano::SetUpApplication();
    QTranslator qtGerman;
    kubrano::InstallQtGermanStrings(qtGerman);

    kubrano::TFAnwendung FAnwendung;
    kubrano::TFSplash FSplash(&FAnwendung);
    FAnwendung.SetSplash(&FSplash);

    const kubrano::FirstPlacement placement(FAnwendung, kubrano::MainWindowOuterSize);
    FAnwendung.show();
    return QApplication::exec();
}
