#include "app/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

#include "shell/look/size_rule.h"
#include "shell/look/texts.h"
#include "shell/look/window_look.h"

namespace kubrano {

QString DisplayText(const char* stored) {
    return QString::fromUtf8(stored).replace(QChar('\r'), QChar('\n'));
}

namespace {

std::unique_ptr<CueSink> RealSoundUnless(std::unique_ptr<CueSink> standIn, CuePlayer*& player) {
    if (standIn) return standIn;
    auto real = std::make_unique<CuePlayer>();
    player = real.get();
    return real;
}

}  // namespace

TFAnwendung::TFAnwendung(MainWindowSeams seams)
    : DXSound1(RealSoundUnless(std::move(seams.sound), player_)),
      ownJoystick_(!seams.joystick),
      deviceThreads_(std::move(seams.deviceThreads)),
      Label1(texts::ScoreCaption, &content_),
      lScore(texts::CounterAtStart, &content_),
      Label2(texts::LinesCaption, &content_),
      lLines(texts::CounterAtStart, &content_),
      DXDraw1(QStringLiteral("Board surface"), &content_),
      DXDVorschau(QStringLiteral("Preview surface"), &content_),
      drawing_(DXDraw1, DXDVorschau),
      DXEingabe(
          *this, seams.joystick ? std::move(seams.joystick)
                                : [this] { return joystick_ ? joystick_->Sample() : InputStates(); }),
      game_({drawing_, *DXSound1, DXEingabe, lLines, lScore},
            {std::move(seams.pieces), std::move(seams.clock), std::move(seams.pause), {}}) {
    if (seams.vblank) {
        DXDraw1.SetVBlankWaiter(seams.vblank);
        DXDVorschau.SetVBlankWaiter(seams.vblank);
    }
    setWindowTitle(texts::WindowCaption);
    BuildContents();
    BuildMenu();
    // The cues are not heard while another application is in front.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { DXSound1->SetMuted(state != Qt::ApplicationActive); });
    FormCreate();
}

TFAnwendung::~TFAnwendung() = default;

void TFAnwendung::SetSplash(QWidget* splash) { splash_ = splash; }

bool TFAnwendung::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &content_ && event->type() == QEvent::Paint) {
        content_.removeEventFilter(this);  // the first paint only
        StartDevicesSoon();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFAnwendung::StartDevicesSoon() {
    if (devicesDue_) return;
    devicesDue_ = true;
    // Queued: the frame being painted reaches the screen first.
    QMetaObject::invokeMethod(this, &TFAnwendung::StartDevices, Qt::QueuedConnection);
}

void TFAnwendung::StartDevices() {
    // Only once the window is on the screen: loading SDL and its libraries on
    // the device threads would compete with the window's own start for the
    // loader and the processor.
    //
    // The joystick first, the sound once the joystick's start is over. Their
    // SDL calls take turns, and a sound server that takes the connection and
    // never answers holds the sound's turn for ever; once started, the
    // joystick needs no turn until the end. The price: a joystick device whose
    // open hangs holds up the sound's start, as it holds up every stream open.
    // A device whose thread cannot be made is as one that cannot be opened.
    std::shared_ptr<Gate> joystickStarted;
    if (ownJoystick_) {
        joystick_ = std::make_unique<Joystick>(deviceThreads_);
        joystickStarted = joystick_->StartOver();
    }
    if (player_) player_->Start(std::move(joystickStarted), deviceThreads_);
}

void TFAnwendung::BuildContents() {
    setCentralWidget(&content_);
    content_.installEventFilter(this);  // its first paint starts the devices
    ApplyDesktopBackground(content_);
    const struct {
        QLabel& label;
        QFont font;
        QPoint place;
    } labels[] = {
        {Label1, CaptionFont(), {144, 24}},
        {lScore, NumberFont(), {144, 40}},
        {Label2, CaptionFont(), {144, 72}},
        {lLines, NumberFont(), {144, 88}},
    };
    for (const auto& [label, font, place] : labels) {
        label.setFont(font);
        label.move(place);
        label.adjustSize();  // labels size themselves to their text
    }
    DXDraw1.setGeometry(8, 8, 128, 320);
    DXDVorschau.setGeometry(144, 120, 64, 64);
    resize(MainWindowClientSize());
}

QSize TFAnwendung::ClientSizeFor(const std::optional<QMargins>& frame) const {
    return kubrano::ClientSizeFor(MainWindowOuterSize, {.scale = devicePixelRatioF(),
                                                        .frame = frame,
                                                        .menuBarHeight = menuWidget()->sizeHint().height(),
                                                        .contents = content_.childrenRect()});
}

void TFAnwendung::BuildMenu() {
    QMenuBar* bar = menuBar();
    const auto item = [this](QMenu* menu, const char* caption, const QKeySequence& key,
                             void (TFAnwendung::*handler)()) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setShortcut(key);
        // Also while the splash window has the focus.
        action->setShortcutContext(Qt::ApplicationShortcut);
        connect(action, &QAction::triggered, this, [this, handler] {
            // A message box of ours is open: everything else waits for it.
            if (QApplication::activeModalWidget()) return;
            (this->*handler)();
        });
        return action;
    };
    MMDatei = bar->addMenu(texts::MenuGame);
    MMNew = item(MMDatei, texts::MenuNew, QKeySequence(Qt::Key_F2), &TFAnwendung::MMNewClick);
    MMPause = item(MMDatei, texts::MenuPause, QKeySequence(Qt::Key_F5), &TFAnwendung::MMPauseClick);
    MMClose = item(MMDatei, texts::MenuClose, QKeySequence(Qt::Key_F12), &TFAnwendung::MMCloseClick);
    MMHelp = bar->addMenu(texts::MenuHelp);
    MMHilfe =
        item(MMHelp, texts::MenuHelpText, QKeySequence(Qt::CTRL | Qt::Key_H), &TFAnwendung::MMHilfeClick);
    MMSplash =
        item(MMHelp, texts::MenuSplash, QKeySequence(Qt::CTRL | Qt::Key_S), &TFAnwendung::MMSplashClick);
}

void TFAnwendung::FormCreate() {
    game_.Timer().SetEnabled(false);
    game_.State().Ticks = 3;
    // The piece source was seeded from the clock when it was made, once.
}

void TFAnwendung::MMNewClick() { game_.NewGame(); }

void TFAnwendung::MMPauseClick() {
    game_.Timer().SetEnabled(false);
    ShowMessage(QString::fromUtf8(texts::PauseQuestion));
    game_.Timer().SetEnabled(true);
}

void TFAnwendung::MMHilfeClick() {
    game_.Timer().SetEnabled(false);
    ShowMessage(DisplayText(texts::Help));
    game_.Timer().SetEnabled(true);
}

void TFAnwendung::MMSplashClick() {
    if (!splash_) return;
    splash_->show();
    splash_->raise();
    splash_->activateWindow();
}

void TFAnwendung::MMCloseClick() { close(); }

void TFAnwendung::closeEvent(QCloseEvent* event) {
    event->accept();
    QApplication::quit();  // also when the splash window is still open
}

void TFAnwendung::ShowMessage(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(texts::ApplicationTitle), text, QMessageBox::Ok,
                    this);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    if (QAbstractButton* ok = box.button(QMessageBox::Ok); ok && !QGuiApplication::desktopSettingsAware()) {
        // Standing in for Qt's GTK theme (process_settings.h): its button text and the icon theme's icon.
        ok->setText(QCoreApplication::translate("QGnomeTheme", "&OK"));
        if (!ok->icon().isNull()) ok->setIcon(QIcon::fromTheme(QStringLiteral("dialog-ok"), ok->icon()));
    }
    box.exec();  // application modal
}

}  // namespace kubrano
