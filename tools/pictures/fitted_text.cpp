/*
 * Turns text into vector outlines and measures how much of each pixel they cover. The usual path
 * is to load a font, take a word's outline at the font's own large size, fit it to a rectangle in
 * picture pixels and build a Coverage from the result. Coverage draws and averages once, in its
 * constructor; after that At just reads the stored grid.
 */
#include "tools/pictures/fitted_text.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QTransform>

namespace kubrano {
namespace {

// Large enough that the outlines carry no hinting artefacts.
constexpr int OutlinePixelSize = 256;

}  // namespace

std::optional<QRawFont> FontFromFile(const QString& path) {
    QRawFont font(path, OutlinePixelSize, QFont::PreferNoHinting);
    if (!font.isValid()) {
        return std::nullopt;
    }
    return font;
}

QPainterPath TextOutline(const QRawFont& font, const QString& text, double extraSpacing) {
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    QPainterPath outline;
    double x = 0.0;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        outline.addPath(font.pathForGlyph(glyphs[i]).translated(x, 0.0));
        // The spacing also follows the last glyph, where it moves nothing, so four letters gain
        // three gaps. SetWord's division by word.size() - 1 relies on this.
        x += advances[i].x() + extraSpacing;
    }
    return outline;
}

QPainterPath FitInto(const QPainterPath& outline, const QRectF& target) {
    const QRectF ink = outline.boundingRect();
    QTransform fit;
    // A point goes through these calls last to first: the ink's corner moves to the origin, is
    // scaled, then lands on the target. The ink needs a width and height above zero, as both are
    // divisors.
    fit.translate(target.left(), target.top());
    fit.scale(target.width() / ink.width(), target.height() / ink.height());
    fit.translate(-ink.left(), -ink.top());
    return fit.map(outline);
}

Coverage::Coverage(const QPainterPath& outline, QSize size, int supersample, double embolden)
    : size_(size), values_(static_cast<std::size_t>(size.width() * size.height()), 0.0) {
    QImage fine(size * supersample, QImage::Format_Alpha8);
    fine.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // scan lines are read.
        QPainter painter(&fine);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(supersample, supersample);
        painter.fillPath(outline, Qt::black);
        if (embolden > 0.0) {
            painter.strokePath(outline,
                               QPen(Qt::black, embolden, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
    }
    // The sum for a fully covered pixel: with supersample 4 it is 16 * 255 = 4080, which makes the
    // stored value 1.
    const double samples = static_cast<double>(supersample * supersample) * 255.0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            int sum = 0;
            for (int fy = 0; fy < supersample; ++fy) {
                const uchar* line = fine.constScanLine(y * supersample + fy);
                for (int fx = 0; fx < supersample; ++fx) {
                    sum += line[x * supersample + fx];
                }
            }
            values_[static_cast<std::size_t>(y * size.width() + x)] = sum / samples;
        }
    }
}

double Coverage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= size_.width() || y >= size_.height()) {
        return 0.0;
    }
    return values_[static_cast<std::size_t>(y * size_.width() + x)];
}

}  // namespace kubrano
