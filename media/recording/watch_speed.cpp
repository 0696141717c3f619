/*
 * Finds a speed's row by using the enum's value as an index into kWatchSpeeds, which is why the
 * table's order is checked at compile time.
 */
#include "media/recording/watch_speed.h"

#include <cstddef>

#include "base/enum_table.h"

namespace zensora {

static_assert(InEnumOrder(kWatchSpeeds, &WatchSpeedInfo::speed));

const WatchSpeedInfo& Info(WatchSpeed speed) {
    return kWatchSpeeds[static_cast<std::size_t>(speed)];
}

// From Four, index 3, 4 < 5 gives Eight; from Eight, 5 < 5 fails and Eight stays.
WatchSpeed Faster(WatchSpeed speed) {
    const auto index = static_cast<std::size_t>(speed);
    return index + 1 < kWatchSpeeds.size() ? kWatchSpeeds[index + 1].speed : speed;
}

WatchSpeed Slower(WatchSpeed speed) {
    const auto index = static_cast<std::size_t>(speed);
    // The index is unsigned, so 0 - 1 would wrap round; hence the test first.
    return index > 0 ? kWatchSpeeds[index - 1].speed : speed;
}

std::optional<WatchSpeed> ParseWatchSpeed(std::string_view text) {
    return FindInTable(kWatchSpeeds, &WatchSpeedInfo::speed,
                       [text](const WatchSpeedInfo& row) { return row.option == text; });
}

}  // namespace zensora
