#pragma once
// The two game options (shooting speed, starting grade): the offered values and the
// current choices. They live while the program runs; nothing is saved.
#include <array>
#include <cstdint>
#include <string>

#include "base/result.h"
#include "play/game_options.h"

namespace zensora {

struct OptionEntry {
    std::string Label;
    std::int32_t Number = 0;
};

// The slot names are the design's own (hence not kPascalCase).
inline constexpr int SlotShootingSpeed = 1;
inline constexpr int SlotStartGrade = 2;
inline constexpr int kOptionSlotCount = 5;   // slots 0 to 4; only the two above are used
inline constexpr int kOptionEntryCount = 7;  // entries per slot
// How many entries each used slot offers.
inline constexpr int kShootingSpeedCount = 4;
inline constexpr int kStartGradeCount = 7;
inline constexpr int kLowestStartGrade = 5;

class Options {
  public:
    std::array<std::array<OptionEntry, kOptionEntryCount>, kOptionSlotCount> OptionTable;
    std::array<std::int16_t, kOptionSlotCount> OptionChoice{};

    void FillOptionTables();
    // The chosen entry of a slot; an Error when the slot or its choice lies outside
    // the table.
    Result<OptionEntry> Chosen(int slot) const;
    // The shot interval and the start grade chosen, for a game.
    Result<GameOptions> ForGame() const;
};

}  // namespace zensora
