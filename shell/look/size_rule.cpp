#include "shell/look/size_rule.h"

#include <algorithm>
#include <cmath>

namespace kubrano {
namespace {

// A length in Qt's pixels as Qt shows it: scaled and rounded.
int DeviceLength(int length, qreal scale) { return qRound(length * scale); }

// One direction of the rule: the length the layout was made for where the
// contents fit whole in it, else the least length that holds them with their
// margin.
int ClientLength(int designedDevice, int frame, int whole, int margin, qreal scale) {
    const int designed = QtLengthWithin(designedDevice - frame, scale);
    return designed >= whole ? designed : whole + margin;
}

}  // namespace

int QtLengthWithin(int device, qreal scale) {
    int length = std::max(0, static_cast<int>(std::floor(device / scale)));
    while (length > 0 && DeviceLength(length, scale) > device) --length;
    while (DeviceLength(length + 1, scale) <= device) ++length;
    return std::max(length, 1);
}

QSize ClientSizeFor(QSize outer, const WindowMeasures& measures) {
    const int margin = std::min(measures.contents.x(), measures.contents.y());
    const int right = measures.contents.x() + measures.contents.width();
    const int bottom = measures.menuBarHeight + measures.contents.y() + measures.contents.height();
    if (!measures.frame) {
        // Nothing to weigh against: the least height, as wide as the layout.
        return {std::max(outer.width(), right + margin), bottom + margin};
    }
    const QMargins& frame = *measures.frame;
    const qreal scale = measures.scale;
    return {
        ClientLength(DeviceLength(outer.width(), scale), frame.left() + frame.right(), right, margin, scale),
        ClientLength(DeviceLength(outer.height(), scale), frame.top() + frame.bottom(), bottom, margin,
                     scale)};
}

QRect CentredClient(const QRect& screen, QSize client, QMargins frame, qreal scale) {
    const QSize outer(DeviceLength(client.width(), scale) + frame.left() + frame.right(),
                      DeviceLength(client.height(), scale) + frame.top() + frame.bottom());
    const QSize area(DeviceLength(screen.width(), scale), DeviceLength(screen.height(), scale));
    // In device pixels from the screen's corner, never off its top or left.
    const QPoint corner(std::max(0, (area.width() - outer.width()) / 2) + frame.left(),
                        std::max(0, (area.height() - outer.height()) / 2) + frame.top());
    return {screen.topLeft() + QPoint(qRound(corner.x() / scale), qRound(corner.y() / scale)), client};
}

}  // namespace kubrano
