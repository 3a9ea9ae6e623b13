/*
 * Ties each Picture to its Qt resource path, the image loaded from there and the colour left out
 * on drawing. Neither switch has a default, so a compiler that checks enum switches can point out
 * an enumerator without a case.
 */
#include "assets/pictures/picture_resources.h"

namespace kubrano {

QString PicturePath(Picture picture) {
    switch (picture) {
        case Picture::Leer:
            return QStringLiteral(":/pictures/leer.png");
        case Picture::Block:
            return QStringLiteral(":/pictures/block.png");
        case Picture::Gesetzt:
            return QStringLiteral(":/pictures/gesetzt.png");
        case Picture::Gekreuzt:
            return QStringLiteral(":/pictures/gekreuzt.png");
        case Picture::GameOver:
            return QStringLiteral(":/pictures/gameover.png");
    }
    // Reached only by a value outside the enumerators; LoadPicture then yields a null QImage.
    return {};
}

QImage LoadPicture(Picture picture) { return QImage(PicturePath(picture)); }

QRgb TransparentColour(Picture picture) {
    switch (picture) {
        case Picture::Leer:
        case Picture::GameOver:
            return qRgb(0, 0, 41);
        case Picture::Block:
        case Picture::Gesetzt:
        case Picture::Gekreuzt:
            return qRgb(0, 0, 0);
    }
    return qRgb(0, 0, 0);
}

}  // namespace kubrano
