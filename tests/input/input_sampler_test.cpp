#include "shell/input/input_sampler.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <initializer_list>
#include <memory>

#include <gtest/gtest.h>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QTest>
#include <QWidget>

#include "tests/input/bound_keys.h"

namespace kubrano {
namespace {

// A widget that counts the key presses reaching it.
class KeyCountingWidget : public QWidget {
public:
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        ++presses;
        QWidget::keyPressEvent(event);
    }
};

using test::StatesOf;
namespace x11 = test::x11;

class InputSamplerTest : public testing::Test {
protected:
    void SetUp() override {
        main_.setFocusPolicy(Qt::StrongFocus);
        main_.resize(200, 100);
        Activate(main_);
    }

    static void Activate(QWidget& window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_EQ(QApplication::activeWindow(), &window);
    }

    void Send(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, quint32 scanCode,
              bool autoRepeat = false) {
        QKeyEvent event(type, key, modifiers, scanCode, 0, 0, QString(), autoRepeat);
        QWidget* target = QApplication::focusWidget();
        QApplication::sendEvent(target != nullptr ? target : &main_, &event);
    }
    void Press(int key, quint32 scanCode, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Send(QEvent::KeyPress, key, modifiers, scanCode);
    }
    void Release(int key, quint32 scanCode, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Send(QEvent::KeyRelease, key, modifiers, scanCode);
    }

    InputStates Sample() {
        sampler_.Update();
        return sampler_.States();
    }

    KeyCountingWidget main_;
    InputSampler sampler_{main_};
};

TEST_F(InputSamplerTest, KeysSetTheirBoundStates) {
    for (const test::BoundKey& key : test::BoundKeys()) {
        SCOPED_TRACE(key.name);
        Press(key.qtKey, key.scanCode, key.modifiers);
        EXPECT_EQ(Sample(), key.states);
        Release(key.qtKey, key.scanCode, key.modifiers);
        EXPECT_TRUE(Sample().none());
    }
}

TEST_F(InputSamplerTest, KeyWithoutScanCodeIsHeldToo) {
    Press(Qt::Key_P, 0);
    EXPECT_EQ(Sample(), StatesOf({StateUp}));
    Release(Qt::Key_P, 0);
    EXPECT_TRUE(Sample().none());
}

TEST_F(InputSamplerTest, SampleIsTheLevelAtUpdate) {
    EXPECT_TRUE(Sample().none());
    Press(Qt::Key_P, x11::P);
    for (int tick = 0; tick < 3; ++tick) {
        EXPECT_EQ(Sample(), StatesOf({StateUp})) << "tick " << tick;
    }
    Release(Qt::Key_P, x11::P);
    EXPECT_EQ(sampler_.States(), StatesOf({StateUp}));  // kept until the next Update
    EXPECT_TRUE(Sample().none());

    Press(Qt::Key_P, x11::P);
    Release(Qt::Key_P, x11::P);
    EXPECT_TRUE(Sample().none());  // a tap between samples is never seen
}

TEST_F(InputSamplerTest, StateHeldByTwoKeysStaysUntilBothAreUp) {
    Press(Qt::Key_R, x11::R);
    Press(Qt::Key_Left, x11::Left);
    EXPECT_EQ(Sample(), StatesOf({StateLeft, StateButton(4)}));
    Release(Qt::Key_R, x11::R);
    EXPECT_EQ(Sample(), StatesOf({StateLeft}));
    Release(Qt::Key_Left, x11::Left);
    EXPECT_TRUE(Sample().none());
}

TEST_F(InputSamplerTest, AutoRepeatIsIgnored) {
    Press(Qt::Key_P, x11::P);
    // Key repeat arrives as release and press pairs marked as repeats.
    Send(QEvent::KeyRelease, Qt::Key_P, Qt::NoModifier, x11::P, true);
    EXPECT_EQ(Sample(), StatesOf({StateUp}));
    Send(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, x11::P, true);
    Release(Qt::Key_P, x11::P);
    EXPECT_TRUE(Sample().none());

    Send(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, x11::K, true);
    EXPECT_TRUE(Sample().none());
}

TEST_F(InputSamplerTest, NumLockChangeWhileHeldLeavesNothingStuck) {
    // Pressed with Num Lock on, released with it off.
    Press(Qt::Key_8, x11::Keypad8, Qt::KeypadModifier);
    EXPECT_EQ(Sample(), StatesOf({StateUp}));
    Release(Qt::Key_Up, x11::Keypad8, Qt::KeypadModifier);
    EXPECT_TRUE(Sample().none());

    // And the other way round.
    Press(Qt::Key_Up, x11::Keypad8, Qt::KeypadModifier);
    Release(Qt::Key_8, x11::Keypad8, Qt::KeypadModifier);
    EXPECT_TRUE(Sample().none());
}

TEST_F(InputSamplerTest, KeysStillReachTheWindow) {
    Press(Qt::Key_P, x11::P);
    EXPECT_EQ(main_.presses, 1);
    Release(Qt::Key_P, x11::P);
}

TEST_F(InputSamplerTest, MenuShortcutStillFiresAndItsKeyIsSeen) {
    int fired = 0;
    QShortcut shortcut(QKeySequence(Qt::Key_F2), &main_);
    QObject::connect(&shortcut, &QShortcut::activated, [&fired] { ++fired; });

    // Goes through the shortcut map as a real key press does.
    QTest::keyPress(&main_, Qt::Key_F2);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(Sample(), StatesOf({StateButton(9)}));
    QTest::keyRelease(&main_, Qt::Key_F2);
    EXPECT_TRUE(Sample().none());

    // A press sent with its scan code is checked against the shortcuts
    // without it, and the shortcut takes it; the release must still lift it.
    Press(Qt::Key_F2, x11::F2);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(Sample(), StatesOf({StateButton(9)}));
    Release(Qt::Key_F2, x11::F2);
    EXPECT_TRUE(Sample().none());
}

TEST_F(InputSamplerTest, NothingIsReadWhileAnotherWindowIsActive) {
    QWidget other;
    other.resize(100, 100);

    Press(Qt::Key_P, x11::P);
    ASSERT_EQ(Sample(), StatesOf({StateUp}));
    Activate(other);
    EXPECT_TRUE(Sample().none());
    Press(Qt::Key_K, x11::K);  // typed into the other window
    Activate(main_);
    // P may have been let go elsewhere: it counts as up until pressed again.
    EXPECT_TRUE(Sample().none());
    Press(Qt::Key_P, x11::P);
    EXPECT_EQ(Sample(), StatesOf({StateUp}));
}

TEST_F(InputSamplerTest, KeysHeldAcrossADeactivationAreLetGo) {
    QWidget other;
    other.resize(100, 100);

    Press(Qt::Key_P, x11::P);
    Activate(other);  // no Update while away
    Activate(main_);
    EXPECT_TRUE(Sample().none());
}

// The X server tells of the focus leaving before Qt does: Qt waits 100 ms
// for a FocusIn and, if one comes, never deactivates the window. Keys let go
// in the other program meanwhile must not stay held.
TEST_F(InputSamplerTest, XFocusOutOfTheMainWindowLetsGoAtOnce) {
    const auto mainId = static_cast<xcb_window_t>(main_.winId());
    const struct {
        const char* what;
        xcb_window_t window;
        std::uint8_t detail;
        bool letGo;
    } cases[] = {
        {"focus to another program", mainId, XCB_NOTIFY_DETAIL_NONLINEAR, true},
        {"focus to the root", mainId, XCB_NOTIFY_DETAIL_ANCESTOR, true},
        {"pointer-only notice", mainId, XCB_NOTIFY_DETAIL_POINTER, false},
        {"focus into a child window", mainId, XCB_NOTIFY_DETAIL_INFERIOR, false},
        {"another window's focus", mainId + 1, XCB_NOTIFY_DETAIL_NONLINEAR, false},
    };
    for (const auto& c : cases) {
        Press(Qt::Key_P, x11::P);
        xcb_focus_out_event_t focusOut{};
        focusOut.response_type = XCB_FOCUS_OUT;
        focusOut.detail = c.detail;
        focusOut.event = c.window;
        focusOut.mode = XCB_NOTIFY_MODE_NORMAL;
        qintptr result = 0;
        QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &focusOut, &result);
        EXPECT_EQ(Sample().none(), c.letGo) << c.what;
        Release(Qt::Key_P, x11::P);
    }
}

TEST(InputSamplerJoystick, JoystickIsUnitedWithKeysAndReadOnlyWhileActive) {
    KeyCountingWidget main;
    QWidget other;
    int calls = 0;
    InputSampler sampler(main, [&calls] {
        ++calls;
        return StatesOf({StateLeft, StateButton(1)});
    });

    sampler.Update();  // not yet shown, so not active
    EXPECT_TRUE(sampler.States().none());
    EXPECT_EQ(calls, 0);

    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, x11::P, 0, 0);
    QApplication::sendEvent(&main, &press);
    sampler.Update();
    EXPECT_EQ(sampler.States(), StatesOf({StateUp, StateLeft, StateButton(1)}));
    EXPECT_EQ(calls, 1);

    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    sampler.Update();
    EXPECT_TRUE(sampler.States().none());
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace kubrano
