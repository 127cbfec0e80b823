#pragma once
#include <memory>

#include "engine/render/Texture.h"

// The game's icon for a phone's home screen: a gold 功 seal on a cinnabar field, painted edge to
// edge so that a launcher may round or circle it (the mark stays inside the middle 80 %).
namespace AppIcon {
// A square picture of size x size pixels; the character needs the fonts (Painter::canWriteText).
std::shared_ptr<eng::Texture> paint(int size);
}  // namespace AppIcon
