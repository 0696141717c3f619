// The per-key rows of sources and what InputState makes of several sources of one key.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "media/input/input_state.h"
#include "media/input/key_source.h"
#include "media/input/keys.h"
#include "media/input/pad_buttons.h"

namespace zensora {
namespace {

// The two bits of a query's answer. kDown is set while at least one source holds the key; kPressed
// is the latch of a press not yet read, which the query clears as it reports it.
constexpr std::uint16_t kDown = kKeyDownNow;
constexpr std::uint16_t kPressed = kKeyPressedSince;

// The game's own binding of each key: its virtual key, script name and pad buttons.
TEST(KeyRows, EveryGameKeyHasItsSources) {
    struct Case {
        GameKey key;
        int vk;
        std::string_view scriptName;
        std::vector<std::string_view> padNames;
    };
    // Written out by hand and not taken from kGameKeys, so that a changed binding fails here
    // instead of agreeing with itself.
    const Case cases[] = {
        {GameKey::Escape, VK_ESCAPE, "esc", {"pad-b"}},
        {GameKey::Return, VK_RETURN, "return", {}},
        {GameKey::Space, VK_SPACE, "space", {}},
        {GameKey::Up, VK_UP, "up", {"pad-up"}},
        {GameKey::Down, VK_DOWN, "down", {"pad-down"}},
        {GameKey::LeftButton, VK_LBUTTON, "lbutton", {"pad-a"}},
        {GameKey::RightButton, VK_RBUTTON, "rbutton", {}},
        {GameKey::P, VK_P, "p", {}},
        {GameKey::Pause, VK_PAUSE, "pause", {"pad-start"}},
    };
    // A key added to the game's table fails here until it gets a case of its own.
    ASSERT_EQ(std::size(cases), kGameKeyCount);
    for (const Case& c : cases) {
        const GameKeyInfo& row = Info(c.key);
        const std::string what(c.scriptName);
        EXPECT_EQ(row.vk, c.vk) << what;
        EXPECT_EQ(row.scriptName, c.scriptName) << what;
        // Collected in slot order, so the comparison covers the number and the order of the
        // buttons as well; a key without any must give an empty list.
        std::vector<std::string_view> padNames;
        for (const PadButton button : row.padButtons) padNames.push_back(Info(button).scriptName);
        EXPECT_EQ(padNames, c.padNames) << what;
        // The lookups by virtual key and by script name have to lead back to the row they were
        // taken from.
        EXPECT_EQ(GameKeyFromVk(c.vk), c.key) << what;
        EXPECT_EQ(GameKeyFromScriptName(c.scriptName), c.key) << what;
    }
}

// From a pad button to its key's source and back again, for every button of every row.
TEST(KeyRows, PadLookupsGoBothWays) {
    std::size_t buttons = 0;
    for (const GameKeyInfo& row : kGameKeys) {
        for (std::size_t slot = 0; slot < row.padButtons.size(); ++slot) {
            const PadButton button = row.padButtons[slot];
            // A pad source does not name its button: it holds only the position in the key's own
            // list, so it means something only together with the key.
            const KeySource source{KeyDevice::Pad, static_cast<std::uint8_t>(slot)};
            const std::string what(Info(button).scriptName);
            EXPECT_EQ(BindingOfPadButton(button), (KeyBinding{row.key, source})) << what;
            EXPECT_EQ(PadButtonOfSource(row.key, source), button) << what;
            EXPECT_EQ(PadButtonFromScriptName(Info(button).scriptName), button) << what;
            ++buttons;
        }
    }
    // A button missing from the rows makes the sum too small. One left out and another listed
    // twice would keep the sum, but BindingOfPadButton returns a single binding, so one of the two
    // places would already have failed above.
    EXPECT_EQ(buttons, kPadButtonCount) << "every pad button serves one key";

    // Sources that are no pad button of that key.
    const KeyBinding none[] = {
        {GameKey::LeftButton, {KeyDevice::Script, 0}},
        {GameKey::LeftButton, {KeyDevice::Mouse, 0}},
        {GameKey::LeftButton, {KeyDevice::Pad, 1}},
        {GameKey::Return, {KeyDevice::Pad, 0}},
    };
    // The slot is an 8-bit number, which a stream would print as a character, hence the int.
    for (const KeyBinding& binding : none) {
        EXPECT_EQ(PadButtonOfSource(binding.key, binding.source), std::nullopt)
            << Info(binding.key).scriptName << " slot " << int{binding.source.slot};
    }
    // One name that no button has, and one that belongs to a key and not to a button.
    EXPECT_EQ(PadButtonFromScriptName("pad-x"), std::nullopt);
    EXPECT_EQ(PadButtonFromScriptName("lbutton"), std::nullopt);
}

// A table of rows as a binding with a second pad button would have it.
struct TestRow {
    GameKey key;
    // The order matters: a button's index here becomes the slot of its source.
    SourceList<PadButton> pads;
};
// Start belongs to Pause in the game's table; here it is LeftButton's second button, which gives
// the tests a slot 1 to work with. The table is constexpr so that it can be checked while
// compiling.
constexpr std::array kTwoButtons{
    TestRow{GameKey::Escape, {PadButton::B}},
    TestRow{GameKey::LeftButton, {PadButton::A, PadButton::Start}},
};

TEST(KeyRows, OneKeyMayHaveTwoPadButtonsButAButtonServesOneKey) {
    // Checked by the compiler, which shows that EachSourceOnce can guard a constexpr table at
    // build time.
    static_assert(EachSourceOnce(kTwoButtons, &TestRow::pads));
    // A is in slot 0 of one key and slot 1 of the other, so comparing equal slots alone would miss
    // it.
    constexpr std::array kButtonUnderTwoKeys{
        TestRow{GameKey::Escape, {PadButton::A}},
        TestRow{GameKey::LeftButton, {PadButton::B, PadButton::A}},
    };
    // A repeat within one row counts as well: the button would have two slots, and a lookup could
    // return only one.
    constexpr std::array kButtonTwiceInARow{
        TestRow{GameKey::LeftButton, {PadButton::A, PadButton::A}},
    };
    EXPECT_FALSE(EachSourceOnce(kButtonUnderTwoKeys, &TestRow::pads));
    EXPECT_FALSE(EachSourceOnce(kButtonTwiceInARow, &TestRow::pads));

    const std::optional<KeyBinding> a =
        FindSource(kTwoButtons, &TestRow::pads, KeyDevice::Pad, PadButton::A);
    const std::optional<KeyBinding> start =
        FindSource(kTwoButtons, &TestRow::pads, KeyDevice::Pad, PadButton::Start);
    EXPECT_EQ(a, (KeyBinding{GameKey::LeftButton, {KeyDevice::Pad, 0}}));
    EXPECT_EQ(start, (KeyBinding{GameKey::LeftButton, {KeyDevice::Pad, 1}}));
    EXPECT_EQ(FindSource(kTwoButtons, &TestRow::pads, KeyDevice::Pad, PadButton::DpadUp),
              std::nullopt);
    // The way back from key and slot to button. Slot 2 lies past the two buttons, and Return has
    // no row in this table; both give nullopt, not an error.
    EXPECT_EQ(CodeOfSource(kTwoButtons, &TestRow::pads, GameKey::LeftButton, 1), PadButton::Start);
    EXPECT_EQ(CodeOfSource(kTwoButtons, &TestRow::pads, GameKey::LeftButton, 2), std::nullopt);
    EXPECT_EQ(CodeOfSource(kTwoButtons, &TestRow::pads, GameKey::Return, 0), std::nullopt);
}

// Both buttons of kTwoButtons' left button, going down and up in every order: the key is
// down while either holds it, and a press is latched once, whichever button made it.
TEST(KeyRows, TwoButtonsOfOneKeyHoldItTogether) {
    const KeySource a = FindSource(kTwoButtons, &TestRow::pads, KeyDevice::Pad, PadButton::A)
                            .value_or(KeyBinding{GameKey::Escape, {}})
                            .source;
    const KeySource start =
        FindSource(kTwoButtons, &TestRow::pads, KeyDevice::Pad, PadButton::Start)
            .value_or(KeyBinding{GameKey::Escape, {}})
            .source;
    // If both lookups found nothing, both would hold the same default source and the steps below
    // would test one button against itself.
    ASSERT_NE(a, start);
    enum class Move { Press, Release };
    struct Step {
        Move move;
        KeySource source;
        std::uint16_t read;  // the query right after this step
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // In the first case A goes down and the query reads and clears the latch. Start then goes
    // down: a new source, so the latch is set again although the key was already down. With A up,
    // Start still holds the key, and only its release gives 0. A second press of a source that is
    // already down is a repeat and sets no latch.
    const Case cases[] = {
        {"A down, Start down, A up, Start up",
         {{Move::Press, a, kDown | kPressed},
          {Move::Press, start, kDown | kPressed},
          {Move::Release, a, kDown},
          {Move::Release, start, 0}}},
        {"A down, Start down, Start up, A up",
         {{Move::Press, a, kDown | kPressed},
          {Move::Press, start, kDown | kPressed},
          {Move::Release, start, kDown},
          {Move::Release, a, 0}}},
        {"Start down, A down, A up, Start up",
         {{Move::Press, start, kDown | kPressed},
          {Move::Press, a, kDown | kPressed},
          {Move::Release, a, kDown},
          {Move::Release, start, 0}}},
        {"A alone, its repeat latches nothing",
         {{Move::Press, a, kDown | kPressed}, {Move::Press, a, kDown}, {Move::Release, a, 0}}},
        {"Start alone, its repeat latches nothing",
         {{Move::Press, start, kDown | kPressed},
          {Move::Press, start, kDown},
          {Move::Release, start, 0}}},
        {"a release of the button that is not down changes nothing",
         {{Move::Press, a, kDown | kPressed},
          {Move::Release, start, kDown},
          {Move::Release, a, 0}}},
    };
    for (const Case& c : cases) {
        // A new state for each case, so that no held button or unread press carries over.
        InputState input;
        int number = 0;
        for (const Step& step : c.steps) {
            ++number;
            if (step.move == Move::Press) {
                input.Press(GameKey::LeftButton, step.source);
            } else {
                input.Release(GameKey::LeftButton, step.source);
            }
            // The query is itself part of the sequence: it clears the latch, so the expected
            // values hold only with exactly one query after every step.
            EXPECT_EQ(input.Query(VK_LBUTTON), step.read) << c.what << ", step " << number;
        }
    }
}

// A press between two queries is seen once, by one query, through either button.
TEST(KeyRows, APressThroughEitherButtonLatchesOnce) {
    for (const PadButton button : {PadButton::A, PadButton::Start}) {
        const std::optional<KeyBinding> binding =
            FindSource(kTwoButtons, &TestRow::pads, KeyDevice::Pad, button);
        ASSERT_TRUE(binding.has_value());
        InputState input;
        // Down and up again before anyone asks: nothing holds the key any more, but the latch
        // remains, so the first query gives kPressed without kDown and the second gives 0.
        input.Press(binding->key, binding->source);
        input.Release(binding->key, binding->source);
        EXPECT_EQ(input.Query(VK_LBUTTON), kPressed) << Info(button).scriptName;
        EXPECT_EQ(input.Query(VK_LBUTTON), 0) << Info(button).scriptName;
        // A tap has to leave the same trace as the press and release above.
        input.Tap(binding->key, binding->source);
        EXPECT_EQ(input.Query(VK_LBUTTON), kPressed) << Info(button).scriptName;
        EXPECT_EQ(input.Query(VK_LBUTTON), 0) << Info(button).scriptName;
    }
}

// Every source of every device has a bit of its own: holding any one keeps the key down.
TEST(KeyRows, EverySourceHoldsAKeyOnItsOwn) {
    // Goes through every slot a device can have, including those that no game key uses.
    for (std::size_t device = 0; device < kKeyDeviceCount; ++device) {
        for (std::size_t slot = 0; slot < kMaxSourcesPerDevice; ++slot) {
            const KeySource source{static_cast<KeyDevice>(device), static_cast<std::uint8_t>(slot)};
            InputState input;
            // Keyboard slot 0 goes down first and is let go last. If the tested source shared its
            // bit, that release would clear both and the key would read as up.
            input.Press(GameKey::Space, KeySource{KeyDevice::Keyboard, 0});
            input.Press(GameKey::Space, source);
            input.Release(GameKey::Space, KeySource{KeyDevice::Keyboard, 0});
            // When the tested source is keyboard slot 0 itself, the second press was only a
            // repeat, and the one release ends it.
            const std::uint16_t stillDown = source == KeySource{KeyDevice::Keyboard, 0} ? 0 : kDown;
            // The presses have not been read yet, so their latch is masked out and only the held
            // state is compared.
            EXPECT_EQ(input.Query(VK_SPACE) & kDown, stillDown)
                << "device " << device << " slot " << slot;
        }
    }
}

}  // namespace
}  // namespace zensora
