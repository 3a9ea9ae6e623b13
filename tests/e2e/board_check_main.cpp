// board_check: the whole-board check for the shell tests of each desktop.
//
//   board_check [--scale=S] [--outer=WxH | --least] SHOT.png
//   board_check [--scale=S] --splash SHOT.png
//
// Looks at a screenshot (PNG, "-" for standard input) of the game drawn at
// scale S (1 unless given): the board's rows all inside the window, the board
// and preview exact copies of the game's pictures, and with --outer (the main
// window's outer size in device pixels, frame included) or --least (frame
// unknown) the window's size by the rule. With --splash the shot is the
// splash window's client area, which must be a copy of its picture. Prints
// one line of what it saw; status 0 when all holds, 1 when not, 2 on misuse.

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include <QFile>
#include <QImage>

#include "tests/e2e/shown_pictures.h"

int main(int argc, char** argv) {
    double scale = 1;
    std::optional<QSize> outer;
    bool least = false, splash = false;
    QString path;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        int w = 0, h = 0;
        if (arg.rfind("--scale=", 0) == 0) {
            scale = std::stod(arg.substr(8));
        } else if (std::sscanf(arg.c_str(), "--outer=%dx%d", &w, &h) == 2) {
            outer = QSize(w, h);
        } else if (arg == "--least") {
            least = true;
        } else if (arg == "--splash") {
            splash = true;
        } else if (arg.rfind("--", 0) != 0 && path.isEmpty()) {
            path = QString::fromStdString(arg);
        } else {
            std::cerr << "board_check: unknown argument " << arg << "\n";
            return 2;
        }
    }
    QFile file(path);
    if (path.isEmpty() ||
        !(path == "-" ? file.open(stdin, QIODevice::ReadOnly) : file.open(QIODevice::ReadOnly))) {
        std::cerr << "board_check: no screenshot to read\n";
        return 2;
    }
    const QImage shot = QImage::fromData(file.readAll(), "PNG");
    if (shot.isNull()) {
        std::cerr << "board_check: the screenshot is no PNG picture\n";
        return 2;
    }
    if (splash) {
        const auto problem = kubrano::e2e::SplashMismatch(shot, scale);
        std::cout << (problem ? *problem : "the splash is a copy of its picture") << "\n";
        return problem ? 1 : 0;
    }
    const auto seen = kubrano::e2e::LookAtBoard(shot, scale);
    if (!seen) {
        std::cout << "no board in the screenshot\n";
        return 1;
    }
    std::string why;
    const bool sized = !(outer || least) || kubrano::e2e::SizeByTheRule(*seen, outer, scale, &why);
    std::cout << seen->Describe() << (why.empty() ? "" : "; size: " + why) << "\n";
    return seen->Whole() && seen->Exact() && sized ? 0 : 1;
}
