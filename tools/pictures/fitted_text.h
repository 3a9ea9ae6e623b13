#pragma once

#include <QPainterPath>
#include <QRawFont>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace kubrano {

// Reads a font straight from its file, so the pictures never depend on which
// fonts the machine prefers.
std::optional<QRawFont> FontFromFile(const QString& path);

// Outline of one line of text, letters set one by one with `extraSpacing`
// font pixels added between them.
QPainterPath TextOutline(const QRawFont& font, const QString& text, double extraSpacing = 0.0);

// Scales and moves `outline` so its ink covers exactly `target`.
QPainterPath FitInto(const QPainterPath& outline, const QRectF& target);

// How much of each pixel an outline covers, 0..1, on a grid of `size`.
class Coverage {
public:
    // `embolden` thickens every stroke by that many pixels, half on each side.
    Coverage(const QPainterPath& outline, QSize size, int supersample, double embolden = 0.0);

    double At(int x, int y) const;

private:
    QSize size_;
    std::vector<double> values_;
};

}  // namespace kubrano
