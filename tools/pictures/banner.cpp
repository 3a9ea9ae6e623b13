#include "tools/pictures/banner.h"

#include "tools/pictures/fitted_text.h"

#include <QColor>
#include <QRectF>

#include <array>
#include <cmath>

namespace kubrano {
namespace {

// Background, the fifteen edge steps and full yellow: k sixteenths of the way.
constexpr std::array<QRgb, 17> Steps = {
    qRgb(0, 0, 41),     qRgb(15, 16, 39),   qRgb(31, 32, 38),   qRgb(46, 48, 36),   qRgb(62, 64, 35),
    qRgb(77, 80, 33),   qRgb(93, 96, 32),   qRgb(108, 112, 30), qRgb(123, 127, 29), qRgb(139, 143, 28),
    qRgb(154, 159, 26), qRgb(170, 175, 25), qRgb(185, 191, 23), qRgb(201, 207, 22), qRgb(216, 223, 20),
    qRgb(232, 239, 19), qRgb(247, 255, 17),
};

constexpr int Width = 128;
constexpr int Height = 16;
constexpr int Supersample = 16;

// Where the ink of each word lies. The fractions keep the partly covered
// border columns and rows from rounding to full yellow or to nothing.
const QRectF GameInk(QPointF(12.35, 2.45), QPointF(63.65, 13.55));
const QRectF OverInk(QPointF(70.35, 2.45), QPointF(114.65, 13.55));

// Sets the word with the letter spacing that gives it the width of `ink` at
// the height of `ink`, so both words share one letter size.
QPainterPath SetWord(const QRawFont& font, const QString& word, const QRectF& ink) {
    const QPainterPath plain = TextOutline(font, word);
    const QRectF plainInk = plain.boundingRect();
    const double scale = ink.height() / plainInk.height();
    const double spacing = (ink.width() / scale - plainInk.width()) / (word.size() - 1);
    return FitInto(TextOutline(font, word, spacing), ink);
}

}  // namespace

QImage MakeGameOverBanner(const QRawFont& font) {
    QPainterPath words = SetWord(font, QStringLiteral("GAME"), GameInk);
    words.addPath(SetWord(font, QStringLiteral("OVER"), OverInk));
    const Coverage coverage(words, QSize(Width, Height), Supersample);

    QImage banner(Width, Height, QImage::Format_RGB888);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const auto step = static_cast<std::size_t>(std::lround(coverage.At(x, y) * 16.0));
            banner.setPixel(x, y, Steps[step]);
        }
    }
    return banner;
}

}  // namespace kubrano
