#pragma once
// What TestCooperativeLevel answers: the display is the game's, or why it is not.

namespace zensora {

inline constexpr int kDisplayOurs = 0;
// Full screen given up, the window hidden or minimised, or its textures lost.
inline constexpr int kDisplayNotOurs = 1;
// A window in sight that lost the keyboard focus.
inline constexpr int kDisplayWindowUnfocused = 2;

}  // namespace zensora
