// Writes the built-in pictures as PNG files into the first directory named on
// the command line, and the desktop icons into the icon theme tree named second.

#include "tools/pictures/banner.h"
#include "tools/pictures/fitted_text.h"
#include "tools/pictures/icon.h"
#include "tools/pictures/splash.h"
#include "tools/pictures/tiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QRawFont>
#include <QString>

#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The DejaVu faces of Debian's fonts-dejavu-core.
const QString FontDir = QStringLiteral("/usr/share/fonts/truetype/dejavu/");

// Reports a missing font itself, so callers need only test the result.
std::optional<QRawFont> LoadFont(const QString& file) {
    std::optional<QRawFont> font = kubrano::FontFromFile(FontDir + file);
    if (!font) {
        std::fprintf(stderr, "cannot load font %s%s\n", qPrintable(FontDir), qPrintable(file));
    }
    return font;
}

// The theme's name for the icon; the 32-pixel size is the built-in icon itself.
const QString IconName = QStringLiteral("io.github.kubrano.Kubrano");
constexpr int ThemeSizes[] = {16, 22, 24, 48, 64, 128, 256, 512};

// Creates the parent directories first. A short write counts as failure, and the flush brings
// errors from buffered data to light here, where they can still be returned.
bool Write(const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(path).path())) return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// Stops at the first icon that cannot be written and leaves the earlier ones in place. Size 48,
// for example, goes to hicolor/48x48/apps, as arg replaces both uses of %1 at once; the SVG comes
// last.
bool WriteThemeIcons(const QDir& theme) {
    for (const int size : ThemeSizes) {
        const QString path =
            theme.filePath(QStringLiteral("hicolor/%1x%1/apps/%2.png").arg(size).arg(IconName));
        if (!QDir().mkpath(QFileInfo(path).path()) || !kubrano::MakeThemeIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
        std::printf("wrote %s\n", qPrintable(path));
    }
    const QString svg = theme.filePath(QStringLiteral("hicolor/scalable/apps/%1.svg").arg(IconName));
    if (!Write(svg, kubrano::MakeIconSvg())) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(svg));
        return false;
    }
    std::printf("wrote %s\n", qPrintable(svg));
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Fonts need a platform; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // This must come before the application object, which picks its platform when constructed.
        // A value already set by the user is kept.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Constructed before the argument count is tested, because Qt takes argc by reference and
    // removes the options it recognises itself. The two directories are what should remain after
    // the program name.
    const QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PICTURE_DIRECTORY ICON_THEME_DIRECTORY\n", argv[0]);
        return 2;
    }
    // Arguments arrive in the local 8-bit encoding, so they are converted before Qt builds paths
    // from them.
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    const std::optional<QRawFont> sans = LoadFont(QStringLiteral("DejaVuSans-Bold.ttf"));
    const std::optional<QRawFont> condensed = LoadFont(QStringLiteral("DejaVuSansCondensed-Bold.ttf"));
    // Both loads have run by now, so one run names both fonts if both are missing. The optionals
    // are dereferenced below on the strength of this test.
    if (!sans || !condensed) {
        return 1;
    }

    // All of these pictures are drawn before the first is saved. MakeSplash takes the title face
    // first and the credit face second; both have the same type, so swapping them would still
    // compile.
    const std::vector<std::pair<QString, QImage>> pictures = {
        {QStringLiteral("leer.png"), kubrano::MakeLeerTile()},
        {QStringLiteral("block.png"), kubrano::MakeBlockTile()},
        {QStringLiteral("gesetzt.png"), kubrano::MakeGesetztTile()},
        {QStringLiteral("gekreuzt.png"), kubrano::MakeGekreuztTile()},
        {QStringLiteral("gameover.png"), kubrano::MakeGameOverBanner(*sans)},
        {QStringLiteral("icon.png"), kubrano::MakeIcon()},
        {QStringLiteral("splash.png"), kubrano::MakeSplash(*condensed, *sans)},
    };
    for (const auto& [name, picture] : pictures) {
        const QString path = out.filePath(name);
        if (!picture.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("wrote %s\n", qPrintable(path));
    }
    // The theme icons are written only once every built-in picture has been saved. The exit status
    // is 2 for wrong usage and 1 for any failure to load or write.
    return WriteThemeIcons(QDir(QString::fromLocal8Bit(argv[2]))) ? 0 : 1;
}
