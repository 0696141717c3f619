#include "media/codecs/font_choice.h"

#include <gtest/gtest.h>

namespace zensora {
namespace {

// A chosen file stands only for its own family and weight; any other font is looked up.
TEST(FontChoice, AChosenFileStandsForItsFamilyAndWeightOnly) {
    const FontResolver resolve = ChosenFontsFirst({FontFile{"Arial", true, "/kept/ArialBold.ttf"}});
    EXPECT_EQ(resolve(FontSpec{"Arial", 20, true}), "/kept/ArialBold.ttf");
    EXPECT_EQ(resolve(FontSpec{"Arial", 12, true}), "/kept/ArialBold.ttf");
    for (const FontSpec& other :
         {FontSpec{"Arial", 20, false}, FontSpec{"Times New Roman", 20, true}})
        EXPECT_EQ(resolve(other), ResolveFontFile(other)) << other.name << " " << other.bold;
}

}  // namespace
}  // namespace zensora
