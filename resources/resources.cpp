#include "resources/resources.h"

namespace zensora {

// The art is not generated yet: no resource is embedded.
std::span<const std::uint8_t> FindResource(std::string_view) { return {}; }

}  // namespace zensora
