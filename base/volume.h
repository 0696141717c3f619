#pragma once
// The players' own levels of music and effects, in percent.

namespace zensora {

inline constexpr int kFullVolume = 100;

}  // namespace zensora
