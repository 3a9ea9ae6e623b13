#pragma once

#include <QImage>
#include <QRgb>
#include <QString>

namespace kubrano {

// The picture list of the board. A cell's picture number is its CellState;
// GameOver is drawn only for the banner.
enum class Picture { Leer = 0, Block = 1, Gesetzt = 2, Gekreuzt = 3, GameOver = 4 };
inline constexpr int BuiltInPictureCount = 5;

inline constexpr const char* IconPath = ":/icon/kubrano.png";
inline constexpr const char* SplashPath = ":/splash/splash.png";

// Resource path of a picture of the list, ":/pictures/....png".
QString PicturePath(Picture picture);

// The picture as built into the program.
QImage LoadPicture(Picture picture);

// The colour left out when the picture is drawn: the dark blue ground for
// Leer and GameOver, the black frame for the tiles.
QRgb TransparentColour(Picture picture);

}  // namespace kubrano
