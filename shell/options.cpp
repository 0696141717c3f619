/*
 * Holds the offered option values and turns a slot's current choice into its table entry, both for
 * the settings screen's texts and for the numbers a game starts with. FillOptionTables comes
 * first: before it the entries have empty labels and number 0.
 */
#include "shell/options.h"

#include <string>

namespace zensora {

void Options::FillOptionTables() {
    OptionTable[SlotShootingSpeed][0] = {"langsam", 100};
    OptionTable[SlotShootingSpeed][1] = {"normal", 50};
    OptionTable[SlotShootingSpeed][2] = {"schnell", 10};
    OptionTable[SlotShootingSpeed][3] = {"turbo", 1};
    for (int entry = 0; entry < kStartGradeCount; ++entry) {
        // Entry 0 is grade 5 and entry 6 is grade 11, which fills the slot's seven entries.
        const int grade = kLowestStartGrade + entry;
        OptionTable[SlotStartGrade][entry] = {std::to_string(grade), grade};
    }
    // The choices are indexes into the table, not values: 1 is "normal" (50), 0 is grade 5.
    OptionChoice[SlotShootingSpeed] = 1;
    OptionChoice[SlotStartGrade] = 0;
}

Result<OptionEntry> Options::Chosen(int slot) const {
    if (slot < 0 || slot >= kOptionSlotCount)
        return Error{"option slot " + std::to_string(slot) + " does not exist"};
    const std::int32_t index = OptionChoice[static_cast<size_t>(slot)];
    if (index < 0 || index >= kOptionEntryCount) {
        return Error{"option choice " + std::to_string(index) + " of slot " + std::to_string(slot) +
                     " lies outside its table"};
    }
    return OptionTable[static_cast<size_t>(slot)][static_cast<size_t>(index)];
}

Result<GameOptions> Options::ForGame() const {
    const Result<OptionEntry> speed = Chosen(SlotShootingSpeed);
    if (!speed)
        return speed.GetError();
    const Result<OptionEntry> grade = Chosen(SlotStartGrade);
    if (!grade)
        return grade.GetError();
    return GameOptions{speed.Value().Number, grade.Value().Number};
}

}  // namespace zensora
