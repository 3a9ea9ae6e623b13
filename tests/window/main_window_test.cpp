#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "fake_window.h"
#include "window/application.h"
#include "window/main_window.h"
#include "window/splash_window.h"

namespace kubrano {
namespace {

class MainWindow : public ::testing::Test {
protected:
    // Title and icon as the program sets them.
    static void SetUpTestSuite() { SetUpApplication(); }

    MainWindow() : window(Seams()) {
        window.SetSplash(&splash);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    ~MainWindow() override { splash.hide(); }

    static MainWindowSeams Seams() {
        MainWindowSeams seams;
        seams.pieces = test::Always(2);
        seams.vblank = [] {};
        seams.halfSecondPause = [] {};
        return seams;
    }

    // Runs `command`, answering the message box it opens; returns what the box showed.
    struct BoxSeen {
        QString caption, text;
        bool timerWhileOpen = true;
        bool f2WhileOpenStartedGame = false;
    };
    BoxSeen Answer(const std::function<void()>& command, Qt::Key closeWith) {
        BoxSeen seen;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen.caption = box->windowTitle();
            seen.text = box->text();
            seen.timerWhileOpen = window.Timer().Enabled();
            const int ticks = window.State().Ticks;
            QTest::keyClick(&window, Qt::Key_F2);  // shortcuts wait while the box is open
            seen.f2WhileOpenStartedGame = window.State().Ticks != ticks || window.Timer().Enabled();
            QTest::keyClick(box, closeWith);
        });
        command();
        return seen;
    }

    QAction* Item(const QString& menu, const QString& caption) {
        for (QAction* top : window.menuBar()->actions()) {
            if (top->text() != menu) continue;
            for (QAction* item : top->menu()->actions())
                if (item->text() == caption) return item;
        }
        return nullptr;
    }

    TFAnwendung window;
    TFSplash splash;
};

TEST_F(MainWindow, MenuHasTheItemsAndShortcutsInOrder) {
    QStringList seen;
    for (QAction* top : window.menuBar()->actions()) {
        seen << top->text();
        for (QAction* item : top->menu()->actions())
            seen << item->text() + " " + item->shortcut().toString(QKeySequence::PortableText);
    }
    EXPECT_EQ(seen.join("|").toStdString(),
              "Game|Neues Spiel F2|Pause F5|Beenden F12|Hilfe|Anleitung Ctrl+H|Splash Ctrl+S");
}

TEST_F(MainWindow, ShortcutsReadInGermanWhenQtsGermanStringsAreInstalled) {
    QTranslator german;
    if (!InstallQtGermanStrings(german)) GTEST_SKIP() << "Qt's German strings are not installed";
    EXPECT_EQ(Item("Hilfe", "Anleitung")->shortcut().toString(QKeySequence::NativeText), "Strg+H");
    EXPECT_EQ(Item("Hilfe", "Splash")->shortcut().toString(QKeySequence::NativeText), "Strg+S");
    EXPECT_EQ(Item("Game", "Beenden")->shortcut().toString(QKeySequence::NativeText), "F12");
    QApplication::removeTranslator(&german);
}

TEST_F(MainWindow, LabelsShowZerosUntilTheFirstTickThenPlainNumbers) {
    EXPECT_EQ(window.ScoreLabel().text(), "000000");
    EXPECT_EQ(window.LinesLabel().text(), "000000");
    EXPECT_FALSE(window.Timer().Enabled());
    window.MMNewClick();
    EXPECT_EQ(window.ScoreLabel().text(), "000000");  // the command writes no label
    window.DXMainTimerTimer();
    EXPECT_EQ(window.ScoreLabel().text(), "0");
    EXPECT_EQ(window.LinesLabel().text(), "0");
}

TEST_F(MainWindow, NewGameStartsTheTimerAt60WithAPieceInTheHiddenRows) {
    QTest::keyClick(&window, Qt::Key_F2);
    EXPECT_TRUE(window.Timer().Enabled());
    EXPECT_EQ(window.Timer().Interval(), 60);
    const GameState& state = window.State();
    EXPECT_EQ(state.CurBlock, 2);
    EXPECT_EQ(state.NextBlock, 2);
    for (int y = -4; y <= -1; ++y) EXPECT_EQ(state.Feld(4, y), Block);
    EXPECT_EQ(state.Ticks, 3);
}

TEST_F(MainWindow, PauseAndHelpStopTheTimerAroundTheirBoxAndStartItAfter) {
    struct Case {
        const char* name;
        bool newGameFirst;
        bool gameOverFirst;  // the landing check stopped the timer
        std::function<void()> command;
        QString text;
        Qt::Key closeWith;
    };
    const QString help =
        "Tasten:\n\nlinks: Pfeiltaste links oder R\nrechts: Pfeiltaste rechts oder T\n"
        "links drehen: Pfeiltaste unten oder O\nrechts drehen: Pfeiltaste oben oder P\n"
        "fallen lassen: Space oder K\nPause: F5";
    const Case cases[] = {
        {"pause before the first game", false, false, [&] { QTest::keyClick(&window, Qt::Key_F5); },
         "Weiterspielen?", Qt::Key_Return},
        {"pause in a game", true, false, [&] { QTest::keyClick(&window, Qt::Key_F5); }, "Weiterspielen?",
         Qt::Key_Escape},
        {"pause after the game ended", true, true, [&] { QTest::keyClick(&window, Qt::Key_F5); },
         "Weiterspielen?", Qt::Key_Return},
        {"help in a game", true, false, [&] { QTest::keyClick(&window, Qt::Key_H, Qt::ControlModifier); },
         help, Qt::Key_Return},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        if (c.newGameFirst) window.MMNewClick();
        if (c.gameOverFirst) window.Timer().SetEnabled(false);
        const BoxSeen seen = Answer(c.command, c.closeWith);
        EXPECT_EQ(seen.caption, "kubrano.exe");
        EXPECT_EQ(seen.text, c.text);
        EXPECT_FALSE(seen.timerWhileOpen);
        EXPECT_FALSE(seen.f2WhileOpenStartedGame);
        EXPECT_TRUE(window.Timer().Enabled());
        window.Timer().SetEnabled(false);
    }
    EXPECT_EQ(help.count('\n') + 1, 8);
}

TEST_F(MainWindow, DisplayTextKeepsEveryLineEmptyOnesIncluded) {
    EXPECT_EQ(DisplayText("a\r\rb").split('\n').size(), 3);
}

TEST_F(MainWindow, SplashShowsOneWindowAndKeepsItsPlace) {
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(splash.isVisible());
    EXPECT_EQ(splash.size(), QSize(533, 216));
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    splash.move(splash.pos() + QPoint(37, 21));
    const QPoint moved = splash.pos();
    splash.close();
    EXPECT_FALSE(splash.isVisible());
    window.MMSplashClick();
    window.MMSplashClick();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(splash.pos(), moved);
    int splashWindows = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) splashWindows += dynamic_cast<TFSplash*>(w) != nullptr;
    EXPECT_EQ(splashWindows, 1);
}

TEST_F(MainWindow, ShortcutsWorkWhileTheSplashWindowHasTheFocus) {
    window.MMSplashClick();
    splash.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&splash));
    QTest::keyClick(&splash, Qt::Key_F2);
    EXPECT_TRUE(window.Timer().Enabled());
}

TEST_F(MainWindow, GameStandsStillWhileAMenuIsPulledDown) {
    window.MMNewClick();
    QAction* game = window.menuBar()->actions().front();
    game->menu()->popup(window.mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    const GameState before = window.State();
    window.DXMainTimerTimer();
    EXPECT_EQ(window.State(), before);
    game->menu()->close();
    window.DXMainTimerTimer();
    EXPECT_NE(window.State(), before);
}

TEST_F(MainWindow, CountsAndContentsStandAtTheirPlaces) {
    EXPECT_EQ(window.BoardSurface().geometry(), QRect(8, 8, 128, 320));
    EXPECT_EQ(window.PreviewSurface().geometry(), QRect(144, 120, 64, 64));
    EXPECT_EQ(window.ScoreLabel().pos(), QPoint(144, 40));
    EXPECT_EQ(window.LinesLabel().pos(), QPoint(144, 88));
}

}  // namespace
}  // namespace kubrano
