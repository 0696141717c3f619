#include "shell/options.h"

#include <stdexcept>

namespace zensora {

void Options::FillOptionTables() {
    OptionTable[SlotShootingSpeed][0] = {"langsam", 100};
    OptionTable[SlotShootingSpeed][1] = {"normal", 50};
    OptionTable[SlotShootingSpeed][2] = {"schnell", 10};
    OptionTable[SlotShootingSpeed][3] = {"turbo", 1};
    for (int entry = 0; entry < kStartGradeCount; ++entry) {
        const int grade = kLowestStartGrade + entry;
        OptionTable[SlotStartGrade][entry] = {std::to_string(grade), grade};
    }
    OptionChoice[SlotShootingSpeed] = 1;
    OptionChoice[SlotStartGrade] = 0;
}

const OptionEntry& Options::Chosen(int slot) const {
    const std::int32_t index = OptionChoice.at(static_cast<size_t>(slot));
    if (index < 0 || index >= kOptionEntryCount)
        throw std::out_of_range("option choice outside its table");
    return OptionTable.at(static_cast<size_t>(slot))[static_cast<size_t>(index)];
}

}  // namespace zensora
