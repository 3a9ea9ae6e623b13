#include "window/input/input_sampler.h"

#include <initializer_list>
#include <memory>

#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QTest>
#include <QWidget>

namespace kubrano {
namespace {

InputStates StatesOf(std::initializer_list<int> list) {
    InputStates states;
    for (const int state : list) {
        states.set(static_cast<std::size_t>(state));
    }
    return states;
}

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

// Scan codes as an X11 keyboard reports them.
constexpr quint32 ScanP = 33;
constexpr quint32 ScanR = 27;
constexpr quint32 ScanLeft = 113;
constexpr quint32 ScanKeypad8 = 80;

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
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode;
        InputStates expected;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    const Case cases[] = {
        {Qt::Key_P, none, ScanP, StatesOf({StateUp})},
        {Qt::Key_Up, none, 111, StatesOf({StateUp})},
        {Qt::Key_8, keypad, ScanKeypad8, StatesOf({StateUp})},
        {Qt::Key_Up, keypad, ScanKeypad8, StatesOf({StateUp})},
        {Qt::Key_2, keypad, 88, StatesOf({StateDown})},
        {Qt::Key_4, keypad, 83, StatesOf({StateLeft})},
        {Qt::Key_Right, keypad, 85, StatesOf({StateRight})},
        {Qt::Key_R, none, ScanR, StatesOf({StateLeft, StateButton(4)})},
        {Qt::Key_T, Qt::ShiftModifier, 28, StatesOf({StateRight, StateButton(5)})},
        {Qt::Key_Space, none, 65, StatesOf({StateButton(1)})},
        {Qt::Key_K, none, 45, StatesOf({StateButton(1)})},
        {Qt::Key_X, none, 53, StatesOf({StateButton(2)})},
        {Qt::Key_Return, none, 36, StatesOf({StateButton(2)})},
        {Qt::Key_Enter, keypad, 104, StatesOf({StateButton(2)})},
        {Qt::Key_F2, none, 68, StatesOf({StateButton(9)})},
        {Qt::Key_8, none, 17, StatesOf({})},  // the main-block 8 is not bound
        {Qt::Key_A, none, 38, StatesOf({})},
        {Qt::Key_A, none, 0, StatesOf({})},
    };
    for (const Case& c : cases) {
        Press(c.key, c.scanCode, c.modifiers);
        EXPECT_EQ(Sample(), c.expected) << "Qt key 0x" << std::hex << c.key;
        Release(c.key, c.scanCode, c.modifiers);
        EXPECT_TRUE(Sample().none()) << "Qt key 0x" << std::hex << c.key;
    }
}

TEST_F(InputSamplerTest, SampleIsTheLevelAtUpdate) {
    EXPECT_TRUE(Sample().none());
    Press(Qt::Key_P, ScanP);
    for (int tick = 0; tick < 3; ++tick) {
        EXPECT_EQ(Sample(), StatesOf({StateUp})) << "tick " << tick;
    }
    Release(Qt::Key_P, ScanP);
    EXPECT_EQ(sampler_.States(), StatesOf({StateUp}));  // kept until the next Update
    EXPECT_TRUE(Sample().none());

    Press(Qt::Key_P, ScanP);
    Release(Qt::Key_P, ScanP);
    EXPECT_TRUE(Sample().none());  // a tap between samples is never seen
}

TEST_F(InputSamplerTest, StateHeldByTwoKeysStaysUntilBothAreUp) {
    Press(Qt::Key_R, ScanR);
    Press(Qt::Key_Left, ScanLeft);
    EXPECT_EQ(Sample(), StatesOf({StateLeft, StateButton(4)}));
    Release(Qt::Key_R, ScanR);
    EXPECT_EQ(Sample(), StatesOf({StateLeft}));
    Release(Qt::Key_Left, ScanLeft);
    EXPECT_TRUE(Sample().none());
}

TEST_F(InputSamplerTest, AutoRepeatIsIgnored) {
    Press(Qt::Key_P, ScanP);
    // Key repeat arrives as release and press pairs marked as repeats.
    Send(QEvent::KeyRelease, Qt::Key_P, Qt::NoModifier, ScanP, true);
    EXPECT_EQ(Sample(), StatesOf({StateUp}));
    Send(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, ScanP, true);
    Release(Qt::Key_P, ScanP);
    EXPECT_TRUE(Sample().none());

    Send(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, 45, true);
    EXPECT_TRUE(Sample().none());
}

TEST_F(InputSamplerTest, NumLockChangeWhileHeldLeavesNothingStuck) {
    // Pressed with Num Lock on, released with it off.
    Press(Qt::Key_8, ScanKeypad8, Qt::KeypadModifier);
    EXPECT_EQ(Sample(), StatesOf({StateUp}));
    Release(Qt::Key_Up, ScanKeypad8, Qt::KeypadModifier);
    EXPECT_TRUE(Sample().none());

    // And the other way round.
    Press(Qt::Key_Up, ScanKeypad8, Qt::KeypadModifier);
    Release(Qt::Key_8, ScanKeypad8, Qt::KeypadModifier);
    EXPECT_TRUE(Sample().none());
}

TEST_F(InputSamplerTest, KeysStillReachTheWindow) {
    Press(Qt::Key_P, ScanP);
    EXPECT_EQ(main_.presses, 1);
    Release(Qt::Key_P, ScanP);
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
    Press(Qt::Key_F2, 68);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(Sample(), StatesOf({StateButton(9)}));
    Release(Qt::Key_F2, 68);
    EXPECT_TRUE(Sample().none());
}

TEST_F(InputSamplerTest, NothingIsReadWhileAnotherWindowIsActive) {
    QWidget other;
    other.resize(100, 100);

    Press(Qt::Key_P, ScanP);
    ASSERT_EQ(Sample(), StatesOf({StateUp}));
    Activate(other);
    EXPECT_TRUE(Sample().none());
    Press(Qt::Key_K, 45);  // typed into the other window
    Activate(main_);
    // P may have been let go elsewhere: it counts as up until pressed again.
    EXPECT_TRUE(Sample().none());
    Press(Qt::Key_P, ScanP);
    EXPECT_EQ(Sample(), StatesOf({StateUp}));
}

TEST_F(InputSamplerTest, KeysHeldAcrossADeactivationAreLetGo) {
    QWidget other;
    other.resize(100, 100);

    Press(Qt::Key_P, ScanP);
    Activate(other);  // no Update while away
    Activate(main_);
    EXPECT_TRUE(Sample().none());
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
    QKeyEvent press(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, ScanP, 0, 0);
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
