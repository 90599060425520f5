#pragma once

#include "image.h"

#include <string>
#include <vector>

namespace gen {

// PNG, 8-bit RGBA, non-interlaced.
void writeRgbaPng(const std::string& path, int width, int height, const std::vector<Rgba>& pixels);

} // namespace gen
