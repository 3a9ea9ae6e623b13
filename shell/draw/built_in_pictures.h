#pragma once
// The five pictures built into the program, with their transparent colours.

#include <optional>

#include "shell/draw/picture_list.h"

namespace kubrano {

// Nothing when a picture is missing or unreadable.
std::optional<PictureList> LoadBuiltInPictures();

}  // namespace kubrano
