#pragma once
// The game reads keys, never text, so the X input method that SDL opens at start needs no
// compose table; reading the locale's table (thousands of key sequences) took about a
// third of SDL's start-up.
namespace zensora {

// Points libX11 at an empty compose table unless the player chose one (XCOMPOSEFILE).
// It changes the environment: call it before any other thread starts.
void LeaveOutComposeTable();

}  // namespace zensora
