#include "splash.h"

#include "fitted_text.h"

#include <QRectF>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kubrano {
namespace {

constexpr int kWidth = 535;
constexpr int kHeight = 217;

// The star: its core, and how far its glow reaches to the left and down
// (where it meets the picture's edges still grey) and to the right.
constexpr double kCoreX = 64.0;
constexpr double kCoreY = 86.0;
constexpr double kGlowReach = 279.0;
constexpr double kGlowReachRight = 220.0;
constexpr double kRayReach = 220.0;
constexpr double kRayStrength = 0.8;
constexpr double kRayWidth = 20.0;
constexpr double kRidgeStrength = 0.12;
constexpr double kRidgeWidth = 1.2;

// The title's ink, with the strokes thickened to a heavy face.
const QRectF kTitleInk(QPointF(367.0, 148.0), QPointF(511.0, 200.0));
constexpr double kTitleEmbolden = 2.5;
constexpr double kStreakStart = 270.0;
constexpr double kStreakDarkest = 0.55;

const QRectF kCreditInk(QPointF(447.0, 7.0), QPointF(528.0, 15.0));

double Square(double v) { return v * v; }

// A round glow, squeezed on the right so it is gone sooner there.
double GlowDarkness(double dx, double dy) {
    const double squeeze = dx > 0.0 ? kGlowReach / kGlowReachRight : 1.0;
    const double r = std::hypot(dx * squeeze, dy);
    return Square(std::max(0.0, 1.0 - r / kGlowReach));
}

// One pair of the star's points: a ray along `along` that narrows to a tip.
double RayDarkness(double along, double across) {
    const double left = std::max(0.0, 1.0 - std::abs(along) / kRayReach);
    const double width = kRayWidth * left + 1.5;
    return kRayStrength * Square(left) * std::exp(-Square(across / width));
}

double RidgeDarkness(double along, double across) {
    const double left = std::max(0.0, 1.0 - std::abs(along) / kRayReach);
    return kRidgeStrength * left * std::exp(-Square(across / kRidgeWidth));
}

double StarWhiteness(int x, int y) {
    const double dx = x + 0.5 - kCoreX;
    const double dy = y + 0.5 - kCoreY;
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
    const int left = static_cast<int>(kTitleInk.left());
    const int right = static_cast<int>(kTitleInk.right());
    std::vector<double> ink(kHeight, 0.0);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = left; x < right; ++x) {
            ink[static_cast<std::size_t>(y)] += title.At(x, y);
        }
    }
    const double most = *std::max_element(ink.begin(), ink.end());
    std::vector<double> strength(kHeight, 0.0);
    for (int y = 1; y + 1 < kHeight; ++y) {
        const double jitter = 0.55 + 0.45 * (RowJitter(y) + RowJitter(y + 1)) / 2.0;
        strength[static_cast<std::size_t>(y)] =
            kStreakDarkest * jitter * ink[static_cast<std::size_t>(y)] / most;
    }
    return strength;
}

double StreakDarkness(const std::vector<double>& strength, int x, int y) {
    if (x < kStreakStart || x >= kTitleInk.left()) {
        return 0.0;
    }
    const double t = (x + 0.5 - kStreakStart) / (kTitleInk.left() - kStreakStart);
    return strength[static_cast<std::size_t>(y)] * std::pow(t, 1.5);
}

}  // namespace

QImage MakeSplash(const QRawFont& titleFont, const QRawFont& creditFont) {
    const QSize size(kWidth, kHeight);
    const QRectF titleCore =
        kTitleInk.adjusted(kTitleEmbolden / 2, kTitleEmbolden / 2, -kTitleEmbolden / 2, -kTitleEmbolden / 2);
    const Coverage title(FitInto(TextOutline(titleFont, QStringLiteral("Kubrano")), titleCore), size, 4,
                         kTitleEmbolden);
    const Coverage credit(FitInto(TextOutline(creditFont, QStringLiteral("Kubrano Team 2026")), kCreditInk),
                          size, 4);
    const std::vector<double> streaks = StreakStrengths(title);

    QImage splash(size, QImage::Format_RGB888);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double white = StarWhiteness(x, y) * (1.0 - StreakDarkness(streaks, x, y)) *
                                 (1.0 - title.At(x, y)) * (1.0 - credit.At(x, y));
            const int grey = static_cast<int>(std::lround(255.0 * std::clamp(white, 0.0, 1.0)));
            splash.setPixel(x, y, qRgb(grey, grey, grey));
        }
    }
    return splash;
}

}  // namespace kubrano
