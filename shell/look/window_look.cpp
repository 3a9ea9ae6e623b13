#include "shell/look/window_look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeySequence>
#include <QPalette>
#include <QWidget>

#include "shell/look/texts.h"

namespace kubrano {
namespace {

QFont Verdana(int pixelSize, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The first of the font's families in Qt's font database, alone; as it is
// where none is there. Asked for several, Qt looks for each in turn, asking
// fontconfig what a missing one stands for, and ranks every font for the
// glyph fallbacks of the one it takes, before the first text is drawn; asked
// for the one it would take, it does neither and draws the same.
QFont WithTheFamilyDrawnWith(QFont font) {
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : font.families()) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            font.setFamilies({family});
            break;
        }
    }
    return font;
}

}  // namespace

void ApplyDesktopBackground(QWidget& widget) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, DesktopColour);
    palette.setColor(QPalette::WindowText, Qt::black);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

QFont CaptionFont() { return WithTheFamilyDrawnWith(Verdana(13, true)); }
QFont NumberFont() { return WithTheFamilyDrawnWith(Verdana(12, false)); }

std::vector<FontRequest> FontsDrawnWith() {
    const auto generic = [](const QFont& font) -> std::string {
        switch (font.styleHint()) {
            case QFont::SansSerif:
                return "sans-serif";
            case QFont::Serif:
                return "serif";
            case QFont::TypeWriter:
            case QFont::Monospace:
                return "monospace";
            case QFont::Cursive:
                return "cursive";
            case QFont::Fantasy:
                return "fantasy";
            default:
                return font.fixedPitch() ? "monospace" : "";
        }
    };
    std::vector<FontRequest> requests;
    // As designed: the font database is read only once the fonts are chosen.
    for (const QFont& font : {Verdana(13, true), Verdana(12, false), QApplication::font()}) {
        FontRequest request{{}, generic(font)};
        for (const QString& family : font.families()) request.families.push_back(family.toStdString());
        requests.push_back(request);
    }
    return requests;
}

std::u32string TextsShown() {
    QString shown = QStringLiteral("0123456789");
    for (const char* text : texts::All) shown += QString::fromUtf8(text);
    shown += QKeySequence(Qt::CTRL | Qt::Key_H).toString(QKeySequence::NativeText);
    shown += QKeySequence(Qt::Key_F12).toString(QKeySequence::NativeText);
    shown += QCoreApplication::translate("QPlatformTheme", "OK");
    return shown.toStdU32String();
}

QSize MainWindowClientSize() { return MainWindowOuterSize; }

}  // namespace kubrano
