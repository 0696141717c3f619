#pragma once
// Writes a surface as a PNG file (the simulator's screenshots).
#include <string>

#include "base/result.h"
#include "media/surface.h"

namespace zensora {

// Writes the file, or says why it could not be written.
Result<void> WritePng(const Surface& picture, const std::string& path);

}  // namespace zensora
