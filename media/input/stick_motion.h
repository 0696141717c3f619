#pragma once
// How a game pad's stick moves the pointer: a dead zone, then a speed that grows with the
// square of the deflection beyond it, in play-field pixels per second. The square leaves
// small deflections slow for aiming (a third of the way out creeps at about 11 px/s) and
// still crosses the field in about a second at full deflection.
#include <cstdint>

#include "media/drawing/screen.h"

namespace zensora {

// The left stick, each axis -1..1: x to the right, y downwards, as on the screen.
struct StickDeflection {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const StickDeflection&) const = default;
};

// Below this share of full deflection the stick counts as at rest: worn sticks rest at
// up to 0.1 to 0.15 of full deflection, and a pointer that drifts on its own is worse than
// a slightly larger dead travel.
inline constexpr double kStickDeadZone = 0.2;
// The speed at full deflection: 640 px in 0.91 s, 480 px in 0.69 s; 7 px per 10 ms frame.
inline constexpr double kStickTopSpeed = 700.0;
// A longer gap between two pointer reads (a message, the pause, a loading screen) moves
// the pointer as far as this many ms would, so it does not fly to an edge unseen.
inline constexpr std::int64_t kStickLongestStepMs = 100;

// A point of the play field with its fraction kept: pixel (x, y) spans x..x+1, y..y+1.
struct PlayPosition {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const PlayPosition&) const = default;
};

struct PointerVelocity {
    double x = 0.0;  // pixels per second
    double y = 0.0;
    bool operator==(const PointerVelocity&) const = default;
};

// True inside the dead zone (measured on the deflection's length, so diagonals count too).
bool StickAtRest(StickDeflection stick);

// The pointer's velocity for a deflection: along the deflection's direction, at
// kStickTopSpeed * ((d - dead zone) / (1 - dead zone))^2 for its length d (at most 1).
PointerVelocity StickVelocity(StickDeflection stick);

// Where the stick takes the pointer from `from` in `ms` (at most kStickLongestStepMs),
// held to the centres of the field's outermost pixels.
PlayPosition StickStep(PlayPosition from, StickDeflection stick, std::int64_t ms);

}  // namespace zensora
