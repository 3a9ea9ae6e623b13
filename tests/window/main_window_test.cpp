/*
 * Plays the main window from outside, through its menu, keys and timer, and checks what the player
 * would see and hear. The fixture builds a window from seams: a fixed piece type, a fake clock,
 * recorded cues and a joystick that is a function of the game state. Each Tick moves the clock by
 * one interval and polls the game timer, which samples that joystick and advances the game. The
 * last part builds windows without the fixture where the real pause or the refusal of device
 * threads is the point. Ticks need the window to be active, so tests wait for that first.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>

#include "app/main_window.h"
#include "app/splash_window.h"
#include "assets/pictures/picture_resources.h"
#include "shell/look/application.h"
#include "shell/look/window_look.h"
#include "tests/devices/no_threads.h"
#include "tests/game/fakes.h"
#include "tests/rules/fake_window.h"
#include "tests/timer/fake_clock.h"

namespace kubrano {
namespace {

using namespace std::chrono_literals;

// Where the next square should go: the left column of the first free pair in the bottom row.
int FreeSlot(const GameState& state) {
    // Only the bottom row is looked at. On an empty floor the answer is 1, with a square lying in
    // columns 1 and 2 it is 3, and so on up to 7; a full floor falls back to 1.
    for (const int x : {1, 3, 5, 7})
        if (state.Feld(x, Board::MaxY) == Leer) return x;
    return 1;
}

// Counts from row 0 down, so a piece still in the hidden rows above the board, at negative y, is
// not in sight.
bool PieceInSight(const GameState& state) {
    for (int y = 0; y <= Board::MaxY; ++y)
        for (int x = Board::MinX; x <= Board::MaxX; ++x)
            if (state.Feld(x, y) == Block) return true;
    return false;
}

// A player on the joystick who lays squares side by side along the floor,
// dropping each once it is in place and in sight: the fourth clears two rows.
InputStates LaySquaresSideBySide(const GameState& state) {
    // Holds one control at a time. With DrehX at 4 and the target at 1 it holds left until DrehX
    // is 1, and only then the button. In place but still hidden, it holds nothing and lets the
    // piece come down by itself.
    InputStates held;
    const int target = FreeSlot(state);
    if (state.DrehX > target) {
        held.set(StateLeft);
    } else if (state.DrehX < target) {
        held.set(StateRight);
    } else if (PieceInSight(state)) {
        held.set(StateButton1);
    }
    return held;
}

// One who drops every piece where it enters, until the stack reaches the top.
InputStates DropWhereTheyEnter(const GameState& state) {
    InputStates held;
    // The button is let go while the new piece is still hidden, so each piece gets a press of its
    // own.
    if (PieceInSight(state)) held.set(StateButton1);
    return held;
}

// Runs the next tick through the game timer; false when none was due.
bool Tick(TFAnwendung& window, test::FakeClock& clock) {
    // The interval is read anew for each tick, since the game may change it. A whole interval from
    // now is enough for a running timer whatever its last start was; false therefore means it is
    // stopped or held back.
    clock.Advance(std::chrono::milliseconds{window.Timer().Interval()});
    return window.Timer().Poll();
}

class MainWindow : public ::testing::Test {
protected:
    // Title and icon as the program sets them.
    static void SetUpTestSuite() {
        SetUpApplication();
        SetUpWhileFontsAreChosen();
    }

    // Calling Seams() here reads and writes members, so those it uses must be declared before
    // `window`. The joystick seam needs `shown` only once a test sets `player`, so it can be
    // filled in after the window is built.
    MainWindow() : window(Seams()) {
        shown = &window.State();
        window.SetSplash(&splash);
        window.show();
        window.activateWindow();
        // EXPECT and not ASSERT, because ASSERT returns from the function, which GoogleTest does
        // not allow in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    ~MainWindow() override { splash.hide(); }

    // Each call makes a new cue recorder and points `cues` at it, so a test that builds a second
    // window then sees that window's cues. With the blank and the pause doing nothing, no tick
    // waits in real time.
    MainWindowSeams Seams() {
        MainWindowSeams seams;
        seams.pieces = test::Always(pieceType);
        seams.clock = clock.AsClock();
        seams.vblank = [] {};
        seams.pause = [](std::chrono::milliseconds) {};
        auto sound = std::make_unique<test::RecordingCues>();
        // The plain pointer is taken before the move, which hands the recorder to the window but
        // leaves it where it is in memory.
        cues = sound.get();
        seams.sound = std::move(sound);
        // Looks up `player` and `shown` at each sample, so a test can change hands in the middle
        // of a game.
        seams.joystick = [this] { return player ? player(*shown) : InputStates{}; };
        return seams;
    }

    // This member hides the free function of the same name, hence the qualified call.
    bool Tick() { return kubrano::Tick(window, clock); }

    // Runs `command`, answering the message box it opens; returns what the box showed.
    struct BoxSeen {
        QString caption, text;
        QStringList buttons;
        // Starts as true so that a box that never opened fails the tests which expect the timer to
        // be stopped.
        bool timerWhileOpen = true;
        bool f2WhileOpenStartedGame = false;
    };
    BoxSeen Answer(const std::function<void()>& command, Qt::Key closeWith) {
        BoxSeen seen;
        // The command does not return until its box is closed, so the answer is queued first and
        // runs in the box's own event loop. That also keeps `seen` alive for as long as the lambda
        // needs it.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen.caption = box->windowTitle();
            seen.text = box->text();
            for (const QAbstractButton* button : box->buttons()) seen.buttons << button->text();
            seen.timerWhileOpen = window.Timer().Enabled();
            const int ticks = window.State().Ticks;
            QTest::keyClick(&window, Qt::Key_F2);  // shortcuts wait while the box is open
            // A new game would show in either sign: a changed tick count or a running timer.
            seen.f2WhileOpenStartedGame = window.State().Ticks != ticks || window.Timer().Enabled();
            QTest::keyClick(box, closeWith);
        });
        command();
        return seen;
    }

    // Captions must match exactly. A caption that is not there gives null, and the callers use the
    // result without a check.
    QAction* Item(const QString& menu, const QString& caption) {
        for (QAction* top : window.menuBar()->actions()) {
            if (top->text() != menu) continue;
            for (QAction* item : top->menu()->actions())
                if (item->text() == caption) return item;
        }
        return nullptr;
    }

    int pieceType = 2;
    test::FakeClock clock;
    // Must stay above `window`: Seams() sets it while the window is being built, and an
    // initializer that ran later would put it back to null.
    test::RecordingCues* cues = nullptr;  // owned by the window
    // Empty means that no control is held.
    std::function<InputStates(const GameState&)> player;
    const GameState* shown = nullptr;  // the game the player sees
    TFAnwendung window;
    TFSplash splash;
};

// One joined string checks order, captions and shortcuts together and shows an extra item as well.
// Portable key names keep it independent of any translation.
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

// The menu writes each shortcut in its native text; the program's own key
// names make that German with no catalogue of Qt's loaded.
TEST_F(MainWindow, ShortcutsReadInGermanWithoutQtsCatalogue) {
    // With a catalogue of Qt's loaded, "Strg" could come from there and the test would prove
    // nothing.
    ASSERT_EQ(QCoreApplication::translate("QShortcut", "Ctrl"), "Ctrl") << "a catalogue is loaded";
    GermanKeyNames keyNames;
    ASSERT_TRUE(QApplication::installTranslator(&keyNames));
    const auto shown = [this](const char* menu, const char* caption) {
        return Item(menu, caption)->shortcut().toString(QKeySequence::NativeText);
    };
    EXPECT_EQ(shown("Hilfe", "Anleitung"), "Strg+H");
    EXPECT_EQ(shown("Hilfe", "Splash"), "Strg+S");
    EXPECT_EQ(shown("Game", "Neues Spiel"), "F2");
    EXPECT_EQ(shown("Game", "Beenden"), "F12");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");  // Qt's other words stay
    // The application object outlives this test, so the translator is taken out for the tests that
    // follow.
    QApplication::removeTranslator(&keyNames);
}

// The fonts are chosen for the characters of TextsShown: every text the
// window, its menus and its boxes show must be among them.
TEST_F(MainWindow, EveryTextShownIsAmongThoseTheFontsAreChosenFor) {
    // Installed so that the shortcuts are collected with the German key names the menu really
    // draws.
    GermanKeyNames keyNames;
    ASSERT_TRUE(QApplication::installTranslator(&keyNames));
    QStringList shown;
    for (const QLabel* label : window.findChildren<QLabel*>()) shown << label->text();
    for (QAction* top : window.menuBar()->actions()) {
        shown << top->text();
        for (QAction* item : top->menu()->actions())
            shown << item->text() << item->shortcut().toString(QKeySequence::NativeText);
    }
    for (const auto& command : {std::function<void()>([this] { window.MMPauseClick(); }),
                                std::function<void()>([this] { window.MMHilfeClick(); })}) {
        const BoxSeen box = Answer(command, Qt::Key_Escape);
        shown << box.text << box.buttons;
    }
    const std::u32string covered = TextsShown();
    QApplication::removeTranslator(&keyNames);
    for (QString text : shown) {
        QString missing;
        // An ampersand marks the shortcut letter and a newline breaks the line; neither is drawn,
        // so no font has to have them. Each missing character is listed once.
        for (const QChar c : text.remove(u'&').remove(u'\n'))
            if (covered.find(c.unicode()) == std::u32string::npos && !missing.contains(c)) missing += c;
        EXPECT_TRUE(missing.isEmpty())
            << "\"" << missing.toStdString() << "\" of \"" << text.toStdString() << "\"";
    }
}

// The six zeros are the text the window starts with. The first tick replaces it with the number
// written without padding, so 0 becomes "0".
TEST_F(MainWindow, LabelsShowZerosUntilTheFirstTickThenPlainNumbers) {
    EXPECT_EQ(window.ScoreLabel().text(), "000000");
    EXPECT_EQ(window.LinesLabel().text(), "000000");
    EXPECT_FALSE(window.Timer().Enabled());
    window.MMNewClick();
    EXPECT_EQ(window.ScoreLabel().text(), "000000");  // the command writes no label
    ASSERT_TRUE(Tick());
    EXPECT_EQ(window.ScoreLabel().text(), "0");
    EXPECT_EQ(window.LinesLabel().text(), "0");
}

TEST_F(MainWindow, NewGameStartsTheTimerAt60WithAPieceInTheHiddenRows) {
    QTest::keyClick(&window, Qt::Key_F2);
    EXPECT_EQ(cues->played, std::vector<Cue>{CueStart});
    EXPECT_TRUE(window.Timer().Enabled());
    EXPECT_EQ(window.Timer().Interval(), 60);
    const GameState& state = window.State();
    EXPECT_EQ(state.CurBlock, 2);
    EXPECT_EQ(state.NextBlock, 2);
    // The bar stands upright in column 4 and fills rows -4 to -1, so none of it is in sight yet.
    for (int y = -4; y <= -1; ++y) EXPECT_EQ(state.Feld(4, y), Block);
    // A new game begins with its tick count at 3, which the test without device threads builds on.
    EXPECT_EQ(state.Ticks, 3);
}

TEST_F(MainWindow, PauseAndHelpStopTheTimerAroundTheirBoxAndStartItAfter) {
    struct Case {
        const char* name;
        bool newGameFirst;
        // Stopping the timer by hand stands for the end of a game here, which saves playing one.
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
    // The cases share one window and run in order, so the game of one is still on the board in the
    // next.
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
        // Stopped again so that a running timer after the next box can only come from that case.
        window.Timer().SetEnabled(false);
    }
    // Seven line breaks make eight lines, the blank one after the heading included.
    EXPECT_EQ(help.count('\n') + 1, 8);
}

// The end of a game is only the stopped timer: Pause after it starts the timer
// again on the ended board, and the landing check ends the game once more.
TEST_F(MainWindow, PauseAfterTheEndPlaysTheEndedBoardUntilTheCheckEndsItAgain) {
    player = DropWhereTheyEnter;
    window.MMNewClick();
    // The limit of 1000 ticks turns a game that never ends into a failure below instead of an
    // endless loop.
    for (int tick = 0; tick < 1000 && window.Timer().Enabled(); ++tick) ASSERT_TRUE(Tick());
    ASSERT_EQ(cues->played.back(), CueOhoh);
    // With nobody dropping pieces, whatever happens after the restart is the landing check's
    // doing.
    player = nullptr;
    const int score = window.State().Score;
    // Marks where the cues of the restart begin. Dropping into the top may play the end cue twice
    // in one tick, so the count is taken and not assumed.
    const std::size_t cuesAtTheEnd = cues->played.size();

    EXPECT_EQ(Answer([&] { QTest::keyClick(&window, Qt::Key_F5); }, Qt::Key_Return).text, "Weiterspielen?");
    ASSERT_TRUE(window.Timer().Enabled());
    for (int tick = 0; tick < 10 && window.Timer().Enabled(); ++tick) ASSERT_TRUE(Tick());
    EXPECT_FALSE(window.Timer().Enabled()) << "the ended board played on";
    EXPECT_EQ(std::vector<Cue>(cues->played.begin() + cuesAtTheEnd, cues->played.end()),
              std::vector<Cue>{CueOhoh});
    EXPECT_EQ(window.State().Score, score);  // nothing landed
}

TEST_F(MainWindow, DisplayTextKeepsEveryLineEmptyOnesIncluded) {
    // Each carriage return ends a line, so the two in a row leave an empty one: "a", "" and "b"
    // make three.
    EXPECT_EQ(DisplayText("a\r\rb").split('\n').size(), 3);
}

TEST_F(MainWindow, SplashShowsOneWindowAndKeepsItsPlace) {
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(splash.isVisible());
    EXPECT_EQ(splash.size(), QSize(533, 216));
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    // The picture from its top-left corner, as far as the window reaches; on
    // a screen scaled by a whole factor (CTest runs this again at 2) each of
    // its pixels a square block.
    const QImage picture =
        QImage(QString::fromUtf8(SplashPath)).convertToFormat(QImage::Format_RGB32).copy(0, 0, 533, 216);
    const int factor = static_cast<int>(splash.devicePixelRatioF());
    // A factor such as 1.5 would be cut to 1 by the cast, and the comparison in whole blocks would
    // not hold, so the test stops here.
    ASSERT_EQ(factor, splash.devicePixelRatioF());
    QImage blocks(picture.size() * factor, QImage::Format_RGB32);
    // The division rounds down: at factor 2, window pixels 0 and 1 both take picture pixel 0, and
    // 2 and 3 take pixel 1.
    for (int y = 0; y < blocks.height(); ++y)
        for (int x = 0; x < blocks.width(); ++x) blocks.setPixel(x, y, picture.pixel(x / factor, y / factor));
    QImage shown = splash.grab().toImage().convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(1);
    EXPECT_EQ(shown, blocks);
    splash.move(splash.pos() + QPoint(37, 21));
    const QPoint moved = splash.pos();
    splash.close();
    EXPECT_FALSE(splash.isVisible());
    // The first click has to bring the closed window back where it was; the second finds it
    // already open and must not make another.
    window.MMSplashClick();
    window.MMSplashClick();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(splash.pos(), moved);
    int splashWindows = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) splashWindows += dynamic_cast<TFSplash*>(w) != nullptr;
    EXPECT_EQ(splashWindows, 1);
}

// The key goes to the splash window, yet the game in the main window has to start.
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
    // popup() returns at once, where exec() would hold the test until the menu closed.
    game->menu()->popup(window.mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    const GameState before = window.State();
    // The result is left unchecked on purpose: whether or not the timer ticks, the state must be
    // the same as before.
    Tick();
    EXPECT_EQ(window.State(), before);
    game->menu()->close();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    Tick();
    EXPECT_NE(window.State(), before);
}

TEST_F(MainWindow, ClearanceAndTheEndOfTheGameStartTheirCues) {
    struct Case {
        const char* name;
        int pieceType;
        InputStates (*player)(const GameState&);
        std::vector<Cue> cues;
    };
    const Case cases[] = {
        {"four squares side by side clear two rows", 1, LaySquaresSideBySide, {CueStart, CueSteineWeg}},
        {"bars dropped in one place reach the top", 2, DropWhereTheyEnter, {CueStart, CueOhoh}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before Seams() is called, because that is when the piece type is handed on.
        pieceType = c.pieceType;
        // A window of its own for each case; from here on `cues` is this window's recorder and no
        // longer that of the fixture's window.
        TFAnwendung game(Seams());
        shown = &game.State();
        player = c.player;
        game.show();
        game.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&game));
        game.MMNewClick();
        // Stops as soon as the expected number of cues has sounded. The tick is the free function,
        // since the fixture's own would poll the other window's timer.
        for (int tick = 0; tick < 1000 && cues->played.size() < c.cues.size(); ++tick)
            ASSERT_TRUE(kubrano::Tick(game, clock)) << "tick " << tick;
        // A drop into the top may end the game a second time in its tick.
        ASSERT_GE(cues->played.size(), c.cues.size());
        EXPECT_EQ(std::vector<Cue>(cues->played.begin(), cues->played.begin() + c.cues.size()), c.cues);
        // A clearance lets the game run on; only the cue for the end goes with a stopped timer.
        EXPECT_EQ(game.Timer().Enabled(), c.cues.back() != CueOhoh);
        // `game` goes at the end of this round while `shown` still points into it. Without a
        // player no joystick seam reads it, in this window or the next.
        player = nullptr;
    }
}

TEST_F(MainWindow, CuesAreMutedWhileAnotherApplicationIsInFront) {
    ASSERT_FALSE(cues->muted);
    // The signal is sent by hand, so the test shows how the window reacts without depending on a
    // real change of focus.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_TRUE(cues->muted);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_FALSE(cues->muted);
}

// No pause seam is set, so the window uses its own. The game still runs on the fake clock, while
// the steady clock measures how long each tick really takes.
TEST(MainWindowClearance, TakesItsRealHalfSecondPause) {
    test::FakeClock clock;
    MainWindowSeams seams;
    seams.pieces = test::Always(1);
    seams.clock = clock.AsClock();
    seams.vblank = [] {};
    auto sound = std::make_unique<test::RecordingCues>();
    const test::RecordingCues& cues = *sound;
    seams.sound = std::move(sound);
    // The joystick seam is made before the window it looks at. It holds a reference to this
    // pointer, which is filled in before the first tick.
    const TFAnwendung* self = nullptr;
    seams.joystick = [&self] { return LaySquaresSideBySide(self->State()); };
    TFAnwendung window(std::move(seams));
    self = &window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    window.MMNewClick();
    auto longest = std::chrono::steady_clock::duration::zero();
    for (int tick = 0; tick < 1000 && window.State().Lines == 0; ++tick) {
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(Tick(window, clock));
        longest = std::max(longest, std::chrono::steady_clock::now() - start);
    }
    // The fourth square completes two rows together, so the count goes from 0 straight to 2. That
    // tick holds the pause and is by far the longest.
    ASSERT_EQ(window.State().Lines, 2);
    EXPECT_EQ(cues.played.back(), CueSteineWeg);
    EXPECT_GE(longest, 500ms);
}

// The system has no thread to give the sound or the joystick: the window
// starts without them, the game plays on the keyboard in silence, and
// nothing is said.
TEST(MainWindowWithoutDeviceThreads, PlaysInSilenceAndSaysNothing) {
    test::FakeClock clock;
    test::NoThreads noThreads;
    MainWindowSeams seams;
    seams.pieces = test::Always(2);
    seams.clock = clock.AsClock();
    seams.vblank = [] {};
    seams.pause = [](std::chrono::milliseconds) {};
    // The sound and joystick seams stay unset, so the window goes for its own devices and asks
    // this maker for their threads.
    seams.deviceThreads = noThreads.Maker();
    TFAnwendung window(std::move(seams));
    window.show();  // Qt's offscreen platform says what it cannot do here
    testing::internal::CaptureStderr();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The devices start after the first paint, each asking for its thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return noThreads.Asked() == 2; }, 10000));

    window.MMNewClick();  // its cue goes nowhere
    QTest::keyPress(&window, Qt::Key_Left);
    // Thirty ticks with the key held are enough to take the bar from column 4 to the wall, and
    // each adds one to the count of 3 the new game began with.
    for (int tick = 0; tick < 30; ++tick) ASSERT_TRUE(Tick(window, clock)) << "tick " << tick;
    QTest::keyRelease(&window, Qt::Key_Left);
    EXPECT_EQ(window.State().Ticks, 3 + 30);
    EXPECT_EQ(window.State().DrehX, Board::MinX) << "the held key did not move the piece to the wall";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a box came up";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// These places are relative to the area below the menu bar; within the whole window everything
// sits lower by the bar's height.
TEST_F(MainWindow, CountsAndContentsStandAtTheirPlaces) {
    EXPECT_EQ(window.BoardSurface().geometry(), QRect(8, 8, 128, 320));
    EXPECT_EQ(window.PreviewSurface().geometry(), QRect(144, 120, 64, 64));
    EXPECT_EQ(window.ScoreLabel().pos(), QPoint(144, 40));
    EXPECT_EQ(window.LinesLabel().pos(), QPoint(144, 88));
}

// CTest runs this again at scales 1.5 and 2.
TEST_F(MainWindow, SizeRuleWeighsTheMenuBarAndContentsTheWindowHas) {
    const qreal scale = window.devicePixelRatioF();
    // The board as the window holds it, below the real menu bar.
    const QRect board(window.BoardSurface().mapTo(&window, QPoint(0, 0)), window.BoardSurface().size());
    ASSERT_EQ(board.topLeft(), QPoint(8, window.menuBar()->height() + 8));
    // The least height that shows the whole board with its margin of 8 below. With a menu bar of
    // 22, for example, it is 22 + 8 + 320 + 8 = 358.
    const int least = board.y() + board.height() + 8;
    const struct {
        const char* frame;
        // No value means the frame's size was not told, which differs from a frame told to be zero
        // wide: the first gives the least height, the second the designed size.
        std::optional<QMargins> extents;  // device pixels
        QSize client;
    } cases[] = {
        {"none told", std::nullopt, {230, least}},
        {"a title bar that would cut the board", QMargins(0, qRound(40 * scale), 0, 0), {230, least}},
        {"none: the designed size", QMargins(), MainWindowOuterSize},
    };
    for (const auto& c : cases) EXPECT_EQ(window.ClientSizeFor(c.extents), c.client) << c.frame;
}

}  // namespace
}  // namespace kubrano
