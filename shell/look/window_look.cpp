#include "shell/look/window_look.h"

#include <QApplication>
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

}  // namespace

void ApplyDesktopBackground(QWidget& widget) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, DesktopColour);
    palette.setColor(QPalette::WindowText, Qt::black);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

QFont CaptionFont() { return Verdana(13, true); }
QFont NumberFont() { return Verdana(12, false); }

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
    for (const QFont& font : {CaptionFont(), NumberFont(), QApplication::font()}) {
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
