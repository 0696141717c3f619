/*
 * Turns a stick's deflection into pointer movement: StickStep applies StickVelocity over a limited
 * time and keeps the result on the screen.
 */
#include "media/input/stick_motion.h"

#include <algorithm>
#include <cmath>

namespace zensora {

namespace {

constexpr double kMsPerSecond = 1000.0;
// The pointer stops at the middle of the last pixel, as far from both its edges.
constexpr double kPixelCentre = 0.5;

double Length(StickDeflection stick) {
    // A corner deflection of (1, 1) measures 1.41 and counts as 1.
    return std::min(std::hypot(stick.x, stick.y), 1.0);
}

}  // namespace

bool StickAtRest(StickDeflection stick) {
    return Length(stick) <= kStickDeadZone;
}

PointerVelocity StickVelocity(StickDeflection stick) {
    if (StickAtRest(stick))
        return PointerVelocity{};
    const double rawLength = std::hypot(stick.x, stick.y);
    // Rescaled to start from 0 at the dead zone's edge; squared below, halfway gives a quarter of
    // the top speed.
    const double beyond = (Length(stick) - kStickDeadZone) / (1.0 - kStickDeadZone);
    const double speed = kStickTopSpeed * beyond * beyond;
    // Divided by the uncapped length, so the direction has length 1 and corners are no faster.
    return PointerVelocity{speed * stick.x / rawLength, speed * stick.y / rawLength};
}

PlayPosition StickStep(PlayPosition from, StickDeflection stick, std::int64_t ms) {
    const double seconds =
        static_cast<double>(std::clamp<std::int64_t>(ms, 0, kStickLongestStepMs)) / kMsPerSecond;
    const PointerVelocity velocity = StickVelocity(stick);
    return PlayPosition{
        std::clamp(from.x + velocity.x * seconds, kPixelCentre, kScreenWidth - kPixelCentre),
        std::clamp(from.y + velocity.y * seconds, kPixelCentre, kScreenHeight - kPixelCentre)};
}

}  // namespace zensora
