/*
 * Checks both halves of play on the field: PencilPass moves pencils and applies their hits, while
 * SheetPass lets sheets fall, handles touches and exits, and refills the field. The tests place
 * pencils and sheets by hand in the field's slots, counted from 1, and then run a single pass.
 * Results show in the slots themselves and in what the shared context reaches: tallies, pencil
 * count and traced effects. Many passes run with a frame time of 0, so that nothing moves and only
 * the rule under test acts.
 */
#include "play/field.h"

#include <gtest/gtest.h>

#include "tests/support/fake_platform.h"
#include "tests/support/fake_trace.h"

namespace zensora {
namespace {

using testing::FakePlatform;

// A small field on a 40 x 30 play buffer, with the effects traced into the fake platform.
class FieldTest : public ::testing::Test {
  protected:
    FieldTest() { pencilsLeft.SetValue(100); }

    // The default of 30 points is also what a refilled sheet starts with, and it shows as mark 6.
    Sheet MakeSheet(SheetKind kind, float x, float y, int markPoints = 30) {
        return Sheet{kind, x, y, markPoints};
    }
    // Hides the field's refill: a far-up object keeps the top of the field below 20.
    void BlockRefill(size_t slot) {
        // Overwrites the given slot, so the tests pass the one after their own sheets.
        field.Sheets[slot] = MakeSheet(SheetKind::Reprimand, 300, -500);
    }
    int EffectCount(int n) const {
        int count = 0;
        for (const auto& e : trace.Events("effect")) {
            // The closing brace is part of the pattern, so 1 does not match 10. This needs n to be
            // the last field of the traced line. No sound is set up here, yet each effect asked
            // for is traced.
            if (e.find("\"n\":" + std::to_string(n) + "}") != std::string::npos)
                ++count;
        }
        return count;
    }

    // Order matters: the later members are built from the earlier ones, and context comes after
    // everything it refers to.
    FakePlatform platform;
    testing::FakeTrace trace;
    Display display{platform, trace.tracer};
    Bitmaps bitmaps{display};
    Effects effects{platform, trace.tracer};
    Random random{42};
    YearTallies tallies;
    SafeNr pencilsLeft;
    Surface playBuffer{40, 30};
    FieldContext context{playBuffer, bitmaps, effects, random, tallies, pencilsLeft, trace.tracer};
    Field field;
};

TEST(PointInRect, EdgesAreInside) {
    struct Case {
        int x, y;
        bool inside;
    };
    // Both corners, (10, 20) and (60, 90), count as inside; one pixel beyond an edge is outside.
    const Case cases[] = {{10, 20, true},  {60, 90, true},  {35, 50, true}, {9, 50, false},
                          {61, 50, false}, {35, 19, false}, {35, 91, false}};
    for (const auto& c : cases)
        EXPECT_EQ(PointInRect(c.x, c.y, 10, 20, 60, 90), c.inside) << c.x << "," << c.y;
}

TEST_F(FieldTest, LaunchPutsTwoPencilsBesideAndAboveThePupil) {
    field.Clear();
    field.Launch(Point{200, 300});
    EXPECT_FLOAT_EQ(field.Pencils[1].X, 190);
    EXPECT_FLOAT_EQ(field.Pencils[1].Y, 290);
    EXPECT_FLOAT_EQ(field.Pencils[2].X, 210);
    EXPECT_FLOAT_EQ(field.Pencils[2].Y, 290);
    EXPECT_EQ(field.FlyingPencils(), 2);
}

TEST_F(FieldTest, LaunchAtPupilHeightTenFliesNothing) {
    field.Clear();
    // The pencils would start 10 px above the pupil, at Y 0, which is the value that marks a slot
    // as free.
    field.Launch(Point{200, 10});
    EXPECT_EQ(field.FlyingPencils(), 0);
}

TEST_F(FieldTest, LaunchWithFewFreeSlots) {
    for (size_t p = 1; p <= 100; ++p) field.Pencils[p] = {5, 5};
    // Y 0 alone frees the slot, so exactly one of the hundred is left for the launch.
    field.Pencils[100].Y = 0;
    field.Launch(Point{200, 300});
    EXPECT_FLOAT_EQ(field.Pencils[100].X, 190);  // only the left pencil flies
    field.Launch(Point{200, 300});
    EXPECT_FLOAT_EQ(field.Pencils[100].X, 190);  // none free: nothing changes
    EXPECT_EQ(field.FlyingPencils(), 100);
}

TEST_F(FieldTest, PencilsFlyUpAtOneHundredPixelsPerSecondAndLeaveAtTheTop) {
    field.Clear();
    field.Pencils[1] = {50, 100};
    field.Pencils[2] = {60, 1.5f};
    // 20 ms at 100 px/s is 2 px: 100 becomes 98, and 1.5 would pass the top, so it is stored as 0.
    field.PencilPass(20, context);
    EXPECT_FLOAT_EQ(field.Pencils[1].Y, 98);
    EXPECT_FLOAT_EQ(field.Pencils[2].Y, 0);  // left the screen: its slot is free
}

TEST_F(FieldTest, EveryFifthHitImprovesTheMarkAndTheTwentySixthWrapsToSix) {
    field.Clear();
    field.Sheets[1] = MakeSheet(SheetKind::ShortTest, 100, 100);
    const int expectedMark[] = {5, 5, 5, 5, 5, 4};  // after hits 1 to 6
    for (int hit = 1; hit <= 26; ++hit) {
        // The previous hit freed this slot, so each round needs a new pencil. With a frame time of
        // 0 it stays at Y 150, inside the sheet's box.
        field.Pencils[1] = {100, 150};
        field.PencilPass(0, context);
        EXPECT_FLOAT_EQ(field.Pencils[1].Y, 0) << "a hit frees the pencil";
        if (hit <= 6) {
            EXPECT_EQ(field.Sheets[1].Mark(), expectedMark[hit - 1]) << "hit " << hit;
        }
        if (hit == 21) {
            EXPECT_EQ(field.Sheets[1].Mark(), 1);
        }
    }
    // The marks follow the points divided by five, rounded down: hit 1 leaves 29 and mark 5, hit 6
    // leaves 24 and mark 4, hit 21 leaves 9 and mark 1. Hit 26 would go below 5 points, and the
    // sheet shows a 6 again.
    EXPECT_EQ(field.Sheets[1].Mark(), 6);
    EXPECT_EQ(EffectCount(1), 26);
}

TEST_F(FieldTest, ShotBookIsLostAndReprimandTakesHitsWithItsOwnSound) {
    field.Clear();
    field.Sheets[1] = MakeSheet(SheetKind::Book, 100, 100);
    field.Sheets[2] = MakeSheet(SheetKind::Reprimand, 300, 100);
    field.Pencils[1] = {100, 150};
    field.Pencils[2] = {300, 150};
    field.PencilPass(0, context);
    // A shot book becomes Cleared, whereas a touched or passed sheet becomes Free.
    EXPECT_EQ(field.Sheets[1].Kind, SheetKind::Cleared);
    EXPECT_EQ(field.Sheets[2].Kind, SheetKind::Reprimand);
    EXPECT_EQ(field.Sheets[2].MarkPoints, 29);
    EXPECT_EQ(EffectCount(1), 1);
    EXPECT_EQ(EffectCount(2), 1);
}

TEST_F(FieldTest, BothPencilsOfOneShotMayHitTheSameObject) {
    field.Clear();
    field.Sheets[1] = MakeSheet(SheetKind::ClassTest, 100, 100);
    field.Launch(Point{100, 170});  // pencils at x 90 and 110, y 160: both inside the box
    field.PencilPass(0, context);
    EXPECT_EQ(field.Sheets[1].MarkPoints, 28);
    EXPECT_EQ(field.FlyingPencils(), 0);
}

TEST_F(FieldTest, TouchedTestsCountWithTheirMarkAndPassedOnesSilently) {
    field.Clear();
    field.Sheets[1] = MakeSheet(SheetKind::ShortTest, 100, 100, 12);  // shows a 2
    field.Sheets[2] = MakeSheet(SheetKind::ClassTest, 400, 581);      // below the screen
    field.Sheets[3] = MakeSheet(SheetKind::Book, 600, -300);
    BlockRefill(4);
    ASSERT_TRUE(field.SheetPass(0, 100, Point{100, 130}, context));
    // The tallies start with a sum of 3 and a count of 1 for either kind of test. The touched
    // sheet adds its 2, and the one that passed still has 30 points and adds a 6.
    EXPECT_EQ(tallies.ShortTestSum, 3 + 2);
    EXPECT_EQ(tallies.ShortTestCount, 2);
    EXPECT_EQ(tallies.ClassTestSum, 3 + 6);
    EXPECT_EQ(tallies.ClassTestCount, 2);
    // Only the touch sounds; the sheet leaving at the bottom is counted without an effect.
    EXPECT_EQ(EffectCount(5), 1);
    EXPECT_EQ(field.Sheets[1].Kind, SheetKind::Free);
    EXPECT_EQ(field.Sheets[2].Kind, SheetKind::Free);
    // Events follow slot order, so the touch in slot 1 comes before the exit in slot 2.
    ASSERT_EQ(trace.Events("count").size(), 2u);
    EXPECT_NE(trace.Events("count")[0].find("\"by\":\"touch\""), std::string::npos);
    EXPECT_NE(trace.Events("count")[1].find("\"by\":\"bottom\""), std::string::npos);
}

TEST_F(FieldTest, TouchedBookAddsOneHundredFiftyPencils) {
    field.Clear();
    field.Sheets[1] = MakeSheet(SheetKind::Book, 100, 100);
    // Without this blocker the pass could refill the slot that the touched book frees, and the
    // check for Free would fail.
    BlockRefill(2);
    ASSERT_TRUE(field.SheetPass(0, 100, Point{80, 100}, context));
    EXPECT_EQ(pencilsLeft.Value(), 250);
    EXPECT_EQ(field.Sheets[1].Kind, SheetKind::Free);
}

TEST_F(FieldTest, TouchedReprimandEndsThePassAtOnce) {
    field.Clear();
    field.Sheets[1] = MakeSheet(SheetKind::Reprimand, 100, 100);
    field.Sheets[2] =
        MakeSheet(SheetKind::ShortTest, 400, 600);  // would be counted later in the pass
    // False reports the touched reprimand. The pass stops in slot 1, so slot 2 keeps its sheet and
    // the count stays at its starting 1.
    EXPECT_FALSE(field.SheetPass(0, 100, Point{100, 100}, context));
    EXPECT_EQ(EffectCount(4), 1);
    EXPECT_EQ(tallies.ShortTestCount, 1);
    EXPECT_EQ(field.Sheets[2].Kind, SheetKind::ShortTest);
}

TEST_F(FieldTest, ObjectsFallAtTheirKindsSpeedPlusTheFloorSpeed) {
    field.Clear();
    field.Sheets[1] = MakeSheet(SheetKind::ShortTest, 100, 0);
    field.Sheets[2] = MakeSheet(SheetKind::ClassTest, 200, 0);
    field.Sheets[3] = MakeSheet(SheetKind::Book, 300, 0);
    field.Sheets[4] = MakeSheet(SheetKind::Reprimand, 400, 0);
    BlockRefill(5);
    ASSERT_TRUE(field.SheetPass(100, 100, Point{-1000, -1000}, context));  // 0.1 s, floor 100 px/s
    // Each kind adds its own speed to the floor's 100 px/s: 30, 20, 10 and 0. For the short test,
    // 0.1 s at 130 px/s gives 13. The pupil is far away, so nothing is touched.
    EXPECT_FLOAT_EQ(field.Sheets[1].Y, 13);
    EXPECT_FLOAT_EQ(field.Sheets[2].Y, 12);
    EXPECT_FLOAT_EQ(field.Sheets[3].Y, 11);
    EXPECT_FLOAT_EQ(field.Sheets[4].Y, 10);
}

TEST_F(FieldTest, RefillFillsOneSlotFromThreeRandomNumbersWhenTheFieldTopIsLow) {
    field.Clear();
    // A twin generator with the fixture's seed replays the draws. They must be taken in the same
    // order: kind, X, then Y.
    Random expected{42};
    ASSERT_TRUE(field.SheetPass(0, 100, Point{-1000, -1000}, context));
    const double r1 = expected.Next();
    const double r2 = expected.Next();
    const double r3 = expected.Next();
    const Sheet& sheet = field.Sheets[1];
    EXPECT_EQ(static_cast<int>(sheet.Kind), static_cast<int>(r1 * 4) + 1);
    // As an example, a draw of 0.5 gives kind 3, X 296 or Y -170, depending on its place in the
    // order.
    EXPECT_FLOAT_EQ(sheet.X, static_cast<int>(r2 * 590) + 1);
    EXPECT_FLOAT_EQ(sheet.Y, -70 - static_cast<int>(r3 * 200));
    EXPECT_EQ(sheet.MarkPoints, 30);
    for (size_t s = 2; s <= 10; ++s)
        EXPECT_EQ(field.Sheets[s].Kind, SheetKind::Free) << "slot " << s;

    // The next object comes only once the first is more than 20 px into the screen.
    field.Sheets[1].Y = 20.4f;
    // With no time and no floor speed, Y stays as set. 20.4 still holds the refill back and 20.6
    // lets it through, which fits a comparison of the rounded values 20 and 21.
    ASSERT_TRUE(field.SheetPass(0, 0, Point{-1000, -1000}, context));
    EXPECT_EQ(field.Sheets[2].Kind, SheetKind::Free);
    field.Sheets[1].Y = 20.6f;
    ASSERT_TRUE(field.SheetPass(0, 0, Point{-1000, -1000}, context));
    EXPECT_NE(field.Sheets[2].Kind, SheetKind::Free);
}

}  // namespace
}  // namespace zensora
