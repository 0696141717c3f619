#pragma once
// Writes a surface as a PNG file (the simulator's screenshots).
#include <string>

#include "media/surface.h"

namespace zensora {

// Empty on success, else why the file could not be written.
std::string WritePng(const Surface& picture, const std::string& path);

}  // namespace zensora
