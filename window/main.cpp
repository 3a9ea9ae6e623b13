// Start-up: application, main window, hidden splash window, message loop.

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include "assets/pictures/picture_resources.h"
#include "window/main_window.h"
#include "window/splash_window.h"
#include "window/texts.h"
#include "window/window_look.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(kubrano::texts::ApplicationTitle);
    QApplication::setWindowIcon(QIcon(QString::fromUtf8(kubrano::kIconPath)));

    // Qt's own German words, so the menu shows "Strg+H".
    QTranslator qtGerman;
    if (qtGerman.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtGerman);

    kubrano::TFAnwendung FAnwendung;
    kubrano::TFSplash FSplash;
    FAnwendung.SetSplash(&FSplash);

    FAnwendung.show();
    // Now that the frame is known: the outer size, centred on the screen.
    FAnwendung.resize(kubrano::OuterSizeCorrection(FAnwendung.size(), FAnwendung.frameGeometry().size()));
    kubrano::CentreOnScreen(FAnwendung);
    return QApplication::exec();
}
