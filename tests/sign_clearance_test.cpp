// Every text of the menu, settings and help screens stays clear of the lit sign and the
// glass doors that the backgrounds show, whatever option the settings lines name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "media/codecs/bmp_decoding.h"
#include "resources/resources.h"
#include "shell/menu_texts.h"
#include "shell/options.h"
#include "tests/support/test_fonts.h"

namespace zensora {
namespace {

// A label as drawn into the menu buffer, whose (16, 16) is the screen's (0, 0).
struct Label {
    int x;
    int y;
    std::string text;
};
constexpr int kMargin = 16;

struct Box {
    int left = 640, top = 480, right = 0, bottom = 0;  // empty until a point is added
    void Add(int x, int y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
    }
    bool Empty() const { return right <= left; }
    bool Meets(const Box& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    Box Grown(int by) const { return Box{left - by, top - by, right + by, bottom + by}; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

Surface Background(const char* name) {
    const Result<Surface> decoded = DecodeBmp(FindResource(name), 640, 480);
    EXPECT_TRUE(decoded) << decoded.GetError().message;
    return decoded ? decoded.Value() : Surface(640, 480);
}

int Red(std::uint32_t p) {
    return static_cast<int>((p >> 16) & 0xFF);
}
int Green(std::uint32_t p) {
    return static_cast<int>((p >> 8) & 0xFF);
}
int Blue(std::uint32_t p) {
    return static_cast<int>(p & 0xFF);
}

// The sign: the one bright green thing in the picture (the hedge is far darker).
Box SignIn(const Surface& picture) {
    Box sign;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const std::uint32_t p = picture.Pixel(x, y);
            if (Green(p) > 100 && Green(p) > Red(p) + 60 && Green(p) > Blue(p) + 40)
                sign.Add(x, y);
        }
    }
    return sign;
}

// The doors: the warm, lit hall below the sign, in the sign's columns.
Box DoorsIn(const Surface& picture, const Box& sign) {
    Box doors;
    for (int y = sign.bottom; y < picture.Height(); ++y) {
        for (int x = sign.left; x < sign.right; ++x) {
            const std::uint32_t p = picture.Pixel(x, y);
            if (Red(p) > 150 && Green(p) > 110 && Blue(p) < Red(p) - 40)
                doors.Add(x, y);
        }
    }
    return doors;
}

Box OnScreen(const Label& label) {
    const auto coverage = testing::TestFonts().Render(kMenuFont, label.text);
    EXPECT_TRUE(coverage) << label.text;
    Box box;
    if (!coverage)
        return box;
    for (int y = 0; y < coverage->height; ++y) {
        for (int x = 0; x < coverage->width; ++x) {
            if (coverage->At(x, y) != 0)
                box.Add(label.x - kMargin + x, label.y - kMargin + y);
        }
    }
    return box;
}

// The labels are read from the game's own tables, so that a new or changed one is
// checked too.
std::vector<Label> MenuAndHelpLabels() {
    std::vector<Label> labels;
    labels.reserve(kMenuEntries.size() + kHelpLines.size());
    for (const MenuEntry& entry : kMenuEntries)
        labels.push_back({kEntryTextX, entry.y, entry.text});
    for (const HelpLine& line : kHelpLines) labels.push_back({kHelpTextX, line.y, line.text});
    return labels;
}

// Every line with every choice its slot offers.
std::vector<Label> SettingsLabels() {
    Options options;
    options.FillOptionTables();
    const int choices = std::max(kShootingSpeedCount, kStartGradeCount);
    std::vector<Label> labels;
    for (int choice = 0; choice < choices; ++choice) {
        options.OptionChoice[SlotShootingSpeed] =
            static_cast<std::int16_t>(std::min(choice, kShootingSpeedCount - 1));
        options.OptionChoice[SlotStartGrade] =
            static_cast<std::int16_t>(std::min(choice, kStartGradeCount - 1));
        for (int line = 1; line <= kSettingsLineCount; ++line) {
            const Result<std::string> text = SettingsText(options, line);
            EXPECT_TRUE(text) << "line " << line << ", choice " << choice;
            if (text)
                labels.push_back({kSettingsTextX, kSettingsLines[line - 1].y, text.Value()});
        }
    }
    return labels;
}

TEST(SignClearance, EveryLabelStaysClearOfTheSignAndTheDoors) {
    struct Screen {
        const char* picture;
        std::vector<Label> labels;
    };
    const Screen screens[] = {{"R01", MenuAndHelpLabels()}, {"R02", SettingsLabels()}};
    for (const Screen& screen : screens) {
        const Surface picture = Background(screen.picture);
        const Box sign = SignIn(picture);
        ASSERT_FALSE(sign.Empty()) << screen.picture << ": no sign found";
        // A sign of some size, not a few stray pixels.
        EXPECT_GT(sign.right - sign.left, 100) << screen.picture << " sign " << sign;
        const Box doors = DoorsIn(picture, sign);
        ASSERT_FALSE(doors.Empty()) << screen.picture << ": no doors found";
        // The sign's dark frame lies around its green face.
        const Box signWithFrame = sign.Grown(3);
        for (const Label& label : screen.labels) {
            const Box text = OnScreen(label);
            EXPECT_FALSE(text.Meets(signWithFrame))
                << screen.picture << ": \"" << label.text << "\" " << text << " meets the sign "
                << signWithFrame;
            EXPECT_FALSE(text.Meets(doors)) << screen.picture << ": \"" << label.text << "\" "
                                            << text << " meets the doors " << doors;
        }
    }
}

}  // namespace
}  // namespace zensora
