#pragma once
// The font service that tests draw text with, as the display gives one to its surfaces.
#include "media/codecs/fonts.h"

namespace zensora::testing {

inline Fonts& TestFonts() {
    static Fonts fonts;
    return fonts;
}

}  // namespace zensora::testing
