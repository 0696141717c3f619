#pragma once
// The pictures and sounds that the executable carries, looked up by resource name
// ("R01", "HIT", ...). Nothing is read from disk at run time.
#include <cstdint>
#include <span>
#include <string_view>

namespace zensora {

// The bytes of one embedded file (a BMP or WAV as stored); empty when there is none.
std::span<const std::uint8_t> FindResource(std::string_view name);

}  // namespace zensora
