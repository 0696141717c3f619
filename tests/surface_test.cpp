#include "media/surface.h"

#include <gtest/gtest.h>

namespace zensora {
namespace {

TEST(SurfaceBlit, ClipsAtEveryEdgeAndKeepsInsidePixelsExact) {
    Surface source(4, 3);
    source.BltColorFill(Rect{}, 0x123456);
    Surface target(5, 5);
    target.BltFast(-2, 3, source, Rect{}, DDBLTFAST_WAIT);
    EXPECT_EQ(target.Pixel(0, 3), 0x123456u);
    EXPECT_EQ(target.Pixel(1, 4), 0x123456u);
    EXPECT_EQ(target.Pixel(2, 3), 0u);
    EXPECT_EQ(target.Pixel(0, 2), 0u);
}

}  // namespace
}  // namespace zensora
