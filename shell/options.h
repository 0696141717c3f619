#pragma once
// The two game options (shooting speed, starting grade): the offered values and the
// current choices. They live while the program runs; nothing is saved.
#include <array>
#include <cstdint>
#include <string>

#include "play/game_options.h"

namespace zensora {

struct OptionEntry {
    std::string Label;
    std::int32_t Number = 0;
};

inline constexpr int SlotShootingSpeed = 1;
inline constexpr int SlotStartGrade = 2;

class Options {
  public:
    // Slots 0 to 4, entries 0 to 6; only slots 1 and 2 are used.
    std::array<std::array<OptionEntry, 7>, 5> OptionTable{};
    std::array<std::int16_t, 5> OptionChoice{};

    void FillOptionTables();
    // The chosen entry of a slot, its index checked against the table.
    const OptionEntry& Chosen(int slot) const;
    std::int32_t ShotInterval() const { return Chosen(SlotShootingSpeed).Number; }
    std::int32_t StartGrade() const { return Chosen(SlotStartGrade).Number; }
    GameOptions ForGame() const { return {ShotInterval(), StartGrade()}; }
};

}  // namespace zensora
