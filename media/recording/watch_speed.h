#pragma once
// The speeds a recording can be watched at, slowest first: their --speed spelling, the
// name the viewer shows and the factor on the recording's time.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zensora {

enum class WatchSpeed : std::uint8_t { Half, Normal, Double, Four, Eight };

struct WatchSpeedInfo {
    WatchSpeed speed;
    std::string_view option;  // as --speed takes it
    std::string_view shown;   // as the viewer shows it
    double factor;            // recorded milliseconds per watched millisecond
};

// Every speed once, in the order of WatchSpeed, which is slowest first.
inline constexpr std::array kWatchSpeeds{
    WatchSpeedInfo{WatchSpeed::Half, "0.5", "1/2x", 0.5},
    WatchSpeedInfo{WatchSpeed::Normal, "1", "1x", 1.0},
    WatchSpeedInfo{WatchSpeed::Double, "2", "2x", 2.0},
    WatchSpeedInfo{WatchSpeed::Four, "4", "4x", 4.0},
    WatchSpeedInfo{WatchSpeed::Eight, "8", "8x", 8.0},
};

const WatchSpeedInfo& Info(WatchSpeed speed);
// One step up or down; the fastest and the slowest stay where they are.
WatchSpeed Faster(WatchSpeed speed);
WatchSpeed Slower(WatchSpeed speed);
// The speed --speed names, spelled exactly as in the table; none for anything else.
std::optional<WatchSpeed> ParseWatchSpeed(std::string_view text);

}  // namespace zensora
