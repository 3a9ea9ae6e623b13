/*
 * Loads the built-in pictures in number order into one PictureList, all or nothing, once
 * compile-time checks have tied the picture numbers to the cell values.
 */
#include "shell/draw/built_in_pictures.h"

#include "assets/pictures/picture_resources.h"
#include "rules/game_state.h"

namespace kubrano {

// The list is drawn from by number: a cell's picture is its CellState.
static_assert(static_cast<int>(Picture::Leer) == Leer && static_cast<int>(Picture::Block) == Block &&
              static_cast<int>(Picture::Gesetzt) == Gesetzt &&
              static_cast<int>(Picture::Gekreuzt) == Gekreuzt);
static_assert(static_cast<int>(Picture::GameOver) == GameOverPicture);
static_assert(PictureCount == BuiltInPictureCount);

std::optional<PictureList> LoadBuiltInPictures() {
    std::array<KeyedPicture, PictureCount> pictures;
    for (int i = 0; i < PictureCount; ++i) {
        const auto which = static_cast<Picture>(i);
        QImage image = LoadPicture(which);
        // One null image drops those already loaded, so no list has a gap.
        if (image.isNull()) return std::nullopt;
        // The slot must equal the picture's number: a Gekreuzt cell, value 3, draws slot 3.
        pictures[static_cast<std::size_t>(i)] = {std::move(image), TransparentColour(which)};
    }
    return PictureList(pictures);
}

}  // namespace kubrano
