/*
 * Loads every picture in enum order and pairs it with its transparent colour. The first image that
 * comes back null ends the load, so a caller gets a complete list or none.
 */
#include "window/draw/built_in_pictures.h"

#include "assets/pictures/picture_resources.h"

namespace kubrano {

std::optional<PictureList> LoadBuiltInPictures() {
    static_assert(PictureCount == kPictureCount);
    std::array<KeyedPicture, PictureCount> pictures;
    for (int i = 0; i < PictureCount; ++i) {
        const auto which = static_cast<Picture>(i);
        QImage image = LoadPicture(which);
        if (image.isNull()) return std::nullopt;
        pictures[static_cast<std::size_t>(i)] = {std::move(image), TransparentColour(which)};
    }
    return PictureList(pictures);
}

}  // namespace kubrano
