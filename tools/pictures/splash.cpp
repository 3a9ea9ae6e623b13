#include "tools/pictures/splash.h"

#include "tools/pictures/fitted_text.h"

#include <QRectF>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kubrano {
namespace {

constexpr int Width = 535;
constexpr int Height = 217;

// The star: its core, and how far its glow reaches to the left and down
// (where it meets the picture's edges still grey) and to the right.
constexpr double CoreX = 64.0;
constexpr double CoreY = 86.0;
constexpr double GlowReach = 279.0;
constexpr double GlowReachRight = 220.0;
constexpr double RayReach = 220.0;
constexpr double RayStrength = 0.8;
constexpr double RayWidth = 20.0;
constexpr double RidgeStrength = 0.12;
constexpr double RidgeWidth = 1.2;

// The title's ink, with the strokes thickened to a heavy face.
const QRectF TitleInk(QPointF(367.0, 148.0), QPointF(511.0, 200.0));
constexpr double TitleEmbolden = 2.5;
constexpr double StreakStart = 270.0;
constexpr double StreakDarkest = 0.55;

const QRectF CreditInk(QPointF(447.0, 7.0), QPointF(528.0, 15.0));

double Square(double v) { return v * v; }

// A round glow, squeezed on the right so it is gone sooner there.
double GlowDarkness(double dx, double dy) {
    const double squeeze = dx > 0.0 ? GlowReach / GlowReachRight : 1.0;
    const double r = std::hypot(dx * squeeze, dy);
    return Square(std::max(0.0, 1.0 - r / GlowReach));
}

// One pair of the star's points: a ray along `along` that narrows to a tip.
double RayDarkness(double along, double across) {
    const double left = std::max(0.0, 1.0 - std::abs(along) / RayReach);
    const double width = RayWidth * left + 1.5;
    return RayStrength * Square(left) * std::exp(-Square(across / width));
}

double RidgeDarkness(double along, double across) {
    const double left = std::max(0.0, 1.0 - std::abs(along) / RayReach);
    return RidgeStrength * left * std::exp(-Square(across / RidgeWidth));
}

double StarWhiteness(int x, int y) {
    const double dx = x + 0.5 - CoreX;
    const double dy = y + 0.5 - CoreY;
    const std::array<double, 5> darkness = {
        GlowDarkness(dx, dy),  RayDarkness(dx, dy),   RayDarkness(dy, dx),
        RidgeDarkness(dx, dy), RidgeDarkness(dy, dx),
    };
    double white = 1.0;
    for (const double d : darkness) {
        white *= 1.0 - std::min(1.0, d);
    }
    return white;
}

// A fixed scramble of the row number: streaks of uneven strength.
double RowJitter(int y) {
    auto h = static_cast<std::uint32_t>(y) * 2654435761u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return (h % 1000u) / 1000.0;
}

// Darkness of the motion blur, row by row: rows that cross more of the
// word leave stronger streaks; they fade out towards the left.
std::vector<double> StreakStrengths(const Coverage& title) {
    const int left = static_cast<int>(TitleInk.left());
    const int right = static_cast<int>(TitleInk.right());
    std::vector<double> ink(Height, 0.0);
    for (int y = 0; y < Height; ++y) {
        for (int x = left; x < right; ++x) {
            ink[static_cast<std::size_t>(y)] += title.At(x, y);
        }
    }
    const double most = *std::max_element(ink.begin(), ink.end());
    std::vector<double> strength(Height, 0.0);
    for (int y = 1; y + 1 < Height; ++y) {
        const double jitter = 0.55 + 0.45 * (RowJitter(y) + RowJitter(y + 1)) / 2.0;
        strength[static_cast<std::size_t>(y)] =
            StreakDarkest * jitter * ink[static_cast<std::size_t>(y)] / most;
    }
    return strength;
}

double StreakDarkness(const std::vector<double>& strength, int x, int y) {
    if (x < StreakStart || x >= TitleInk.left()) {
        return 0.0;
    }
    const double t = (x + 0.5 - StreakStart) / (TitleInk.left() - StreakStart);
    return strength[static_cast<std::size_t>(y)] * std::pow(t, 1.5);
}

}  // namespace

QImage MakeSplash(const QRawFont& titleFont, const QRawFont& creditFont) {
    const QSize size(Width, Height);
    const QRectF titleCore =
        TitleInk.adjusted(TitleEmbolden / 2, TitleEmbolden / 2, -TitleEmbolden / 2, -TitleEmbolden / 2);
    const Coverage title(FitInto(TextOutline(titleFont, QStringLiteral("Kubrano")), titleCore), size, 4,
                         TitleEmbolden);
    const Coverage credit(FitInto(TextOutline(creditFont, QStringLiteral("Kubrano Team 2026")), CreditInk),
                          size, 4);
    const std::vector<double> streaks = StreakStrengths(title);

    QImage splash(size, QImage::Format_RGB888);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const double white = StarWhiteness(x, y) * (1.0 - StreakDarkness(streaks, x, y)) *
                                 (1.0 - title.At(x, y)) * (1.0 - credit.At(x, y));
            const int grey = static_cast<int>(std::lround(255.0 * std::clamp(white, 0.0, 1.0)));
            splash.setPixel(x, y, qRgb(grey, grey, grey));
        }
    }
    return splash;
}

}  // namespace kubrano
