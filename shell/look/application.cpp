#include "shell/look/application.h"

#include <QAccessible>
#include <QApplication>
#include <QIcon>

#include "assets/pictures/picture_resources.h"
#include "platform/devices/stream_identity.h"
#include "shell/look/texts.h"

namespace kubrano {

void SetUpApplication(const std::optional<GtkLook>& gtkLook) {
    // The name, not the display name: Qt appends a display name to every window title.
    QApplication::setApplicationName(QString::fromUtf8(texts::ApplicationTitle));
    // Wayland compositors find name and icon through the installed desktop entry.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(DesktopEntryId));
    if (gtkLook) {
        QApplication::setFont(FontOfGtkName(gtkLook->fontName));
        QIcon::setThemeName(QString::fromStdString(gtkLook->iconTheme));
    }
}

void SetUpWhileFontsAreChosen() {
    QApplication::setWindowIcon(QIcon(QString::fromUtf8(IconPath)));
    QAccessible::isActive();
}

QFont FontOfGtkName(const std::string& name) {
    const QString text = QString::fromStdString(name);
    const qsizetype split = text.lastIndexOf(u' ');
    // As Qt's theme: a size it cannot read is 0, which QFont refuses for its default.
    return QFont(text.left(split), static_cast<int>(text.mid(split + 1).toFloat()));
}

QString GermanKeyNames::translate(const char* context, const char* sourceText, const char*, int) const {
    // Qt names the modifiers of a shortcut's native text in this context.
    if (qstrcmp(context, "QShortcut") == 0 && qstrcmp(sourceText, "Ctrl") == 0)
        return QString::fromUtf8(texts::CtrlKey);
    return {};  // Qt's own word
}

}  // namespace kubrano
