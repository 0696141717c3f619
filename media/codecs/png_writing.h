#pragma once
// Writes a surface as a PNG file (the simulator's and the game's screenshots).
#include <cstdio>
#include <string>

#include "base/result.h"
#include "media/drawing/surface.h"

namespace zensora {

// Writes the file, or says why it could not be written.
Result<void> WritePng(const Surface& picture, const std::string& path);
// The same into a file opened by the caller, which closes it; `name` for the message.
Result<void> WritePng(const Surface& picture, std::FILE* file, const std::string& name);

}  // namespace zensora
