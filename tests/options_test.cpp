/*
 * Checks that a stored selection turns either into its table entry or into an error whose text
 * names the offending value. Each case fills the tables first, then writes OptionChoice and reads
 * it back, through Chosen for a single slot or through ForGame, which draws on the speed and grade
 * slots together. Error texts are matched as substrings, so the wording around them may change.
 */
#include "shell/options.h"

#include <gtest/gtest.h>

#include <string>

namespace zensora {
namespace {

struct ChoiceCase {
    const char* name;
    int slot;
    int choice;             // set into the slot when the slot exists
    const char* wantLabel;  // nullptr: an Error naming what lies outside
    // Null in the rows that expect a label; the loop continues before it would search for it.
    const char* wantInError;
};

const ChoiceCase kChoiceCases[] = {
    {"first speed", SlotShootingSpeed, 0, "langsam", nullptr},
    {"last speed", SlotShootingSpeed, kShootingSpeedCount - 1, "turbo", nullptr},
    {"last grade", SlotStartGrade, kStartGradeCount - 1, "11", nullptr},
    {"choice below the table", SlotStartGrade, -1, nullptr, "option choice -1 of slot 2"},
    {"choice past the table", SlotShootingSpeed, kOptionEntryCount, nullptr,
     "option choice 7 of slot 1"},
    {"slot below the table", -1, 0, nullptr, "option slot -1"},
    {"slot past the table", kOptionSlotCount, 0, nullptr, "option slot 5"},
};

// A choice or slot outside the table is an Error, not an exception.
TEST(OptionChoice, InsideTheTableGivesItsEntryOutsideAnError) {
    for (const ChoiceCase& c : kChoiceCases) {
        Options options;
        options.FillOptionTables();
        // Slots -1 and 5 have no element to write, so those rows reach Chosen with the tables
        // merely filled.
        if (c.slot >= 0 && c.slot < kOptionSlotCount)
            options.OptionChoice[static_cast<size_t>(c.slot)] = static_cast<std::int16_t>(c.choice);
        const Result<OptionEntry> chosen = options.Chosen(c.slot);
        ASSERT_EQ(static_cast<bool>(chosen), c.wantLabel != nullptr) << c.name;
        if (chosen) {
            EXPECT_EQ(chosen.Value().Label, c.wantLabel) << c.name;
            continue;
        }
        EXPECT_NE(chosen.GetError().message.find(c.wantInError), std::string::npos)
            << c.name << ": " << chosen.GetError().message;
    }
}

TEST(OptionChoice, GameOptionsCarryTheErrorOfEitherSlot) {
    Options options;
    options.FillOptionTables();
    const Result<GameOptions> defaults = options.ForGame();
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults.Value().shotIntervalMs, 50);
    EXPECT_EQ(defaults.Value().startGrade, 5);
    for (const int slot : {SlotShootingSpeed, SlotStartGrade}) {
        // A fresh copy each round leaves one slot broken at a time, so the error must name that
        // slot. The value written, 7, is the first index past the entries.
        Options broken = options;
        broken.OptionChoice[static_cast<size_t>(slot)] = kOptionEntryCount;
        const Result<GameOptions> game = broken.ForGame();
        ASSERT_FALSE(game) << "slot " << slot;
        EXPECT_NE(game.GetError().message.find("of slot " + std::to_string(slot)),
                  std::string::npos)
            << game.GetError().message;
    }
}

}  // namespace
}  // namespace zensora
