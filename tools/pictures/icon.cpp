#include "tools/pictures/icon.h"

#include <QColor>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kubrano {
namespace {

// The flask is drawn on a grid of 32 units, one unit a pixel of the built-in icon.
constexpr int Units = 32;

// Palette entries; the built-in icon keeps to a 16-colour palette.
enum Ink : uint {
    Clear,
    Outline,
    OutlineShade,
    Glass,
    Liquid,
    LiquidDeep,
    LiquidSurface,
    Highlight,
    Glint,
};

QList<QRgb> Palette() {
    QList<QRgb> palette(16, qRgba(0, 0, 0, 0));
    palette[Outline] = qRgb(200, 200, 200);
    palette[OutlineShade] = qRgb(150, 150, 160);
    palette[Glass] = qRgb(228, 240, 244);
    palette[Liquid] = qRgb(0, 0, 140);
    palette[LiquidDeep] = qRgb(0, 0, 90);
    palette[LiquidSurface] = qRgb(40, 80, 200);
    palette[Highlight] = qRgb(150, 255, 255);
    palette[Glint] = qRgb(255, 255, 255);
    return palette;
}

// Flask geometry in units.
constexpr double BodyX = 16.0;
constexpr double BodyY = 22.0;
constexpr double BodyRadius = 9.4;
constexpr double NeckLeft = 13.0;
constexpr double NeckRight = 19.0;
constexpr double NeckTop = 3.0;
constexpr double RimLeft = 11.0;
constexpr double RimRight = 21.0;
constexpr double RimTop = 1.0;
constexpr double RimBottom = 3.0;
constexpr double LiquidTop = 9.0;
// Outline pixels below and right of this diagonal (x + y) lie in shade.
constexpr double ShadeDiagonal = 41.0;

// A crescent of light along the upper left of the belly, as on a lit sphere,
// and the belly's own shadow on the lower right: rings cut to an angle range.
struct Sector {
    double inner, outer, from, to;
};
constexpr Sector Crescent{5.5, 7.8, -2.75, -1.75};
constexpr Sector Shadow{5.0, 99.0, -0.2, 2.2};

// Single-unit dots: a glint and three small bubbles.
struct Dot {
    double x, y;
    Ink ink;
};
constexpr Dot Dots[] = {
    {11.5, 19.5, Glint},     {15.5, 11.5, Glint},     {17.5, 13.5, Highlight},
    {19.5, 20.5, Highlight}, {16.5, 24.5, Highlight},
};
constexpr double DotRadius = 0.5;

bool InFlask(double x, double y) {
    const bool body = std::hypot(x - BodyX, y - BodyY) <= BodyRadius;
    const bool neck = x >= NeckLeft && x <= NeckRight && y >= NeckTop && y <= BodyY;
    const bool rim = x >= RimLeft && x <= RimRight && y >= RimTop && y <= RimBottom;
    return body || neck || rim;
}

bool InSector(const Sector& s, double r, double angle) {
    return r > s.inner && r < s.outer && angle > s.from && angle < s.to;
}

Ink InsideInk(double x, double y) {
    if (y < LiquidTop) return Glass;
    if (y < LiquidTop + 1.0) return LiquidSurface;
    const double dx = x - BodyX;
    const double dy = y - BodyY;
    const double r = std::hypot(dx, dy);
    const double angle = std::atan2(dy, dx);
    if (InSector(Crescent, r, angle)) return Highlight;
    for (const Dot& dot : Dots)
        if (std::hypot(x - dot.x, y - dot.y) < DotRadius) return dot.ink;
    return InSector(Shadow, r, angle) ? LiquidDeep : Liquid;
}

// The ink at a point given in units; `outline` is the width of the outline.
Ink InkAt(double x, double y, double outline) {
    if (!InFlask(x, y)) return Clear;
    const bool edge = !InFlask(x - outline, y) || !InFlask(x + outline, y) || !InFlask(x, y - outline) ||
                      !InFlask(x, y + outline);
    if (edge) return x + y > ShadeDiagonal ? OutlineShade : Outline;
    return InsideInk(x, y);
}

// Margin of the large theme icons, as a fraction of the whole size.
constexpr double MarginShare = 1.0 / 16.0;
constexpr int MarginFrom = 48;
// Samples per pixel along each axis when drawing a theme icon.
constexpr int Samples = 4;

}  // namespace

QImage MakeIcon() {
    QImage icon(Units, Units, QImage::Format_Indexed8);
    icon.setColorTable(Palette());
    for (int y = 0; y < Units; ++y)
        for (int x = 0; x < Units; ++x) icon.setPixel(x, y, InkAt(x + 0.5, y + 0.5, 1.0));
    return icon;
}

QImage MakeThemeIcon(int size) {
    const int margin = size >= MarginFrom ? static_cast<int>(std::lround(size * MarginShare)) : 0;
    const double unitsPerPixel = static_cast<double>(Units) / (size - 2 * margin);
    // The outline stays at least one whole pixel wide, so small sizes keep a crisp edge.
    const double outline = std::max(1.0, std::round(1.0 / unitsPerPixel)) * unitsPerPixel;
    const QList<QRgb> palette = Palette();

    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    const double ux = (x - margin + (sx + 0.5) / Samples) * unitsPerPixel;
                    const double uy = (y - margin + (sy + 0.5) / Samples) * unitsPerPixel;
                    const QRgb c = palette[InkAt(ux, uy, outline)];
                    const double alpha = qAlpha(c) / 255.0;
                    r += qRed(c) * alpha;
                    g += qGreen(c) * alpha;
                    b += qBlue(c) * alpha;
                    a += qAlpha(c);
                }
            }
            constexpr double n = Samples * Samples;
            const auto channel = [](double v) { return static_cast<int>(std::lround(v / n)); };
            icon.setPixel(x, y, qRgba(channel(r), channel(g), channel(b), channel(a)));
        }
    }
    return icon.convertToFormat(QImage::Format_ARGB32);
}

namespace {

QString Number(double v) { return QString::number(v, 'g', 6); }

QString Colour(Ink ink) { return QColor(Palette()[ink]).name(); }

// A ring sector as a closed path: outer arc one way, inner arc back.
QString SectorPath(const Sector& s, double outerLimit) {
    const double outer = std::min(s.outer, outerLimit);
    const auto point = [](double r, double angle) {
        return Number(BodyX + r * std::cos(angle)) + ' ' + Number(BodyY + r * std::sin(angle));
    };
    const int large = (s.to - s.from) > std::numbers::pi ? 1 : 0;
    return QStringLiteral("M%1 A%2 %2 0 %3 1 %4 L%5 A%6 %6 0 %3 0 %7 Z")
        .arg(point(outer, s.from), Number(outer), QString::number(large), point(outer, s.to),
             point(s.inner, s.to), Number(s.inner), point(s.inner, s.from));
}

void Rect(QXmlStreamWriter& svg, double left, double top, double right, double bottom, const QString& fill) {
    svg.writeEmptyElement(QStringLiteral("rect"));
    svg.writeAttribute(QStringLiteral("x"), Number(left));
    svg.writeAttribute(QStringLiteral("y"), Number(top));
    svg.writeAttribute(QStringLiteral("width"), Number(right - left));
    svg.writeAttribute(QStringLiteral("height"), Number(bottom - top));
    svg.writeAttribute(QStringLiteral("fill"), fill);
}

void Circle(QXmlStreamWriter& svg, double x, double y, double r, const QString& fill) {
    svg.writeEmptyElement(QStringLiteral("circle"));
    svg.writeAttribute(QStringLiteral("cx"), Number(x));
    svg.writeAttribute(QStringLiteral("cy"), Number(y));
    svg.writeAttribute(QStringLiteral("r"), Number(r));
    svg.writeAttribute(QStringLiteral("fill"), fill);
}

void Path(QXmlStreamWriter& svg, const QString& d, const QString& fill) {
    svg.writeEmptyElement(QStringLiteral("path"));
    svg.writeAttribute(QStringLiteral("d"), d);
    svg.writeAttribute(QStringLiteral("fill"), fill);
}

// The whole flask, or with `inset` its inside within an outline of that width.
void FlaskShape(QXmlStreamWriter& svg, double inset, const QString& fill) {
    if (inset == 0.0) {
        Rect(svg, RimLeft, RimTop, RimRight, RimBottom, fill);
        Rect(svg, NeckLeft, NeckTop, NeckRight, BodyY, fill);
    } else {
        // Inside, rim and neck are one channel as wide as the neck's.
        Rect(svg, NeckLeft + inset, RimTop + inset, NeckRight - inset, BodyY, fill);
    }
    Circle(svg, BodyX, BodyY, BodyRadius - inset, fill);
}

}  // namespace

QByteArray MakeIconSvg() {
    const double margin = Units * MarginShare / (1.0 - 2.0 * MarginShare);
    const double span = Units + 2.0 * margin;
    QByteArray document;
    QXmlStreamWriter svg(&document);
    svg.setAutoFormatting(true);
    svg.writeStartDocument();
    svg.writeStartElement(QStringLiteral("svg"));
    svg.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    svg.writeAttribute(QStringLiteral("width"), QStringLiteral("128"));
    svg.writeAttribute(QStringLiteral("height"), QStringLiteral("128"));
    svg.writeAttribute(QStringLiteral("viewBox"),
                       QStringLiteral("%1 %1 %2 %2").arg(Number(-margin), Number(span)));

    svg.writeStartElement(QStringLiteral("defs"));
    svg.writeStartElement(QStringLiteral("clipPath"));
    svg.writeAttribute(QStringLiteral("id"), QStringLiteral("inside"));
    FlaskShape(svg, 1.0, QStringLiteral("#000"));
    svg.writeEndElement();
    svg.writeStartElement(QStringLiteral("clipPath"));
    svg.writeAttribute(QStringLiteral("id"), QStringLiteral("shade"));
    svg.writeEmptyElement(QStringLiteral("path"));
    svg.writeAttribute(QStringLiteral("d"),
                       QStringLiteral("M%1 0 L%1 %1 L0 %1 Z").arg(Number(ShadeDiagonal)));
    svg.writeEndElement();
    svg.writeEndElement();  // defs

    FlaskShape(svg, 0.0, Colour(Outline));
    svg.writeStartElement(QStringLiteral("g"));
    svg.writeAttribute(QStringLiteral("clip-path"), QStringLiteral("url(#shade)"));
    FlaskShape(svg, 0.0, Colour(OutlineShade));
    svg.writeEndElement();

    // Inside, painted from the bottom layer up in the reverse order of InsideInk.
    svg.writeStartElement(QStringLiteral("g"));
    svg.writeAttribute(QStringLiteral("clip-path"), QStringLiteral("url(#inside)"));
    Rect(svg, 0, LiquidTop, Units, Units, Colour(Liquid));
    Path(svg, SectorPath(Shadow, BodyRadius), Colour(LiquidDeep));
    for (const Dot& dot : Dots) Circle(svg, dot.x, dot.y, DotRadius, Colour(dot.ink));
    Path(svg, SectorPath(Crescent, BodyRadius), Colour(Highlight));
    Rect(svg, 0, LiquidTop, Units, LiquidTop + 1.0, Colour(LiquidSurface));
    Rect(svg, 0, 0, Units, LiquidTop, Colour(Glass));
    svg.writeEndElement();

    svg.writeEndElement();  // svg
    svg.writeEndDocument();
    return document;
}

}  // namespace kubrano
