/*
 * Moves, draws and collides what is on the play field, one frame at a time. PencilPass flies the
 * pencils up and lets each hit at most one object, which changes that object's mark points.
 * SheetPass then drops the objects, draws them, settles what the pupil touched or what fell out at
 * the bottom, and refills empty slots. Both share the two slot arrays, where Kind tells whether a
 * sheet slot is in use and a Y of 0 frees a pencil slot; results go to the tallies and the pencil
 * count in FieldContext.
 */
#include "play/field.h"

#include <cmath>
#include <limits>

#include "media/drawing/screen.h"
#include "media/trace/trace_events.h"

namespace zensora {

namespace {

struct Box {
    std::int32_t left, top, right, bottom;
};

// Every object occupies the box of a sheet: 50 across centred on X, 70 down from Y.
Box BoxOf(const Sheet& sheet) {
    // X 100 and Y 10 give the box 75, 10, 125, 80.
    return {RoundEven(sheet.X - 25.0), RoundEven(sheet.Y), RoundEven(sheet.X + 25.0),
            RoundEven(sheet.Y + 70.0)};
}

bool Contains(const Box& box, std::int32_t x, std::int32_t y) {
    return PointInRect(x, y, box.left, box.top, box.right, box.bottom);
}

void DrawSheet(const Sheet& sheet, FieldContext& context) {
    const Bitmaps& bitmaps = context.bitmaps;
    const int x = RoundEven(sheet.X - 25.0);
    const int y = RoundEven(sheet.Y);
    switch (sheet.Kind) {
        // The mark is the picture index: Refill and PencilPass keep an object's MarkPoints within
        // 5 to 30, so it runs from 1 to 6.
        case SheetKind::ShortTest:
            context.playBuffer.BltFast(x, y, bitmaps.whiteSheet[sheet.Mark()], Rect{},
                                       DDBLTFAST_WAIT);
            break;
        case SheetKind::ClassTest:
            context.playBuffer.BltFast(x, y, bitmaps.blackSheet[sheet.Mark()], Rect{},
                                       DDBLTFAST_WAIT);
            break;
        // Books and reprimands use the source colour key, so the background shows through where
        // the picture has that colour; tests cover their whole rectangle.
        case SheetKind::Book:
            context.playBuffer.BltFast(x, y, bitmaps.book, Rect{},
                                       DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
            break;
        case SheetKind::Reprimand:
            context.playBuffer.BltFast(x, y, bitmaps.reprimand, Rect{},
                                       DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
            break;
        default:
            break;
    }
}

}  // namespace

bool PointInRect(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t top,
                 std::int32_t right, std::int32_t bottom) {
    return left <= x && x <= right && top <= y && y <= bottom;
}

std::int32_t RoundEven(double value) {
    // nearbyint follows the current rounding mode, so this relies on the default one: 2.5 gives 2
    // and 3.5 gives 4.
    return static_cast<std::int32_t>(std::nearbyint(value));
}

void Field::Clear() {
    // Old positions and mark points may stay, because Refill sets them all before the slot holds
    // an object again.
    for (size_t i = 1; i < Sheets.size(); ++i) Sheets[i].Kind = SheetKind::Cleared;
    for (size_t i = 1; i < Pencils.size(); ++i) Pencils[i].Y = 0;
}

void Field::Launch(Point pupil) {
    size_t slot = 1;
    while (slot < Pencils.size() && Pencils[slot].Y != 0) ++slot;
    if (slot == Pencils.size())
        return;
    Pencils[slot] = {static_cast<float>(pupil.x - 10), static_cast<float>(pupil.y - 10)};
    // The second search starts at the same slot: a left pencil that came out at Y 0
    // leaves its slot free for the right one.
    while (slot < Pencils.size() && Pencils[slot].Y != 0) ++slot;
    if (slot == Pencils.size())
        return;
    Pencils[slot] = {static_cast<float>(pupil.x + 10), static_cast<float>(pupil.y - 10)};
}

void Field::PencilPass(std::int32_t frameMs, FieldContext& context) {
    // Objects do not move during this pass: their boxes are worked out once.
    std::array<Box, 11> boxes{};
    for (size_t s = 1; s < Sheets.size(); ++s) boxes[s] = BoxOf(Sheets[s]);
    for (size_t p = 1; p < Pencils.size(); ++p) {
        Pencil& pencil = Pencils[p];
        if (pencil.Y == 0)
            continue;
        // A pencil climbs a tenth of a pixel per millisecond: 20 ms take it from Y 300 to 298.
        pencil.Y = static_cast<float>(pencil.Y - frameMs / 10.0);
        if (pencil.Y < 0)
            pencil.Y = 0;  // left the screen: drawn once more at the top
        context.playBuffer.BltFast(RoundEven(pencil.X), RoundEven(pencil.Y), context.bitmaps.pencil,
                                   Rect{}, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
        const std::int32_t hitX = RoundEven(pencil.X);
        const std::int32_t hitY = RoundEven(pencil.Y);
        // A pencil that has just reached the top has Y 0 and tests nothing. A hit sets Y to 0 too,
        // so where boxes overlap the lowest slot takes the hit.
        for (size_t s = 1; s < Sheets.size() && pencil.Y != 0; ++s) {
            Sheet& sheet = Sheets[s];
            if (!sheet.HoldsObject() || !Contains(boxes[s], hitX, hitY))
                continue;
            context.effects.PlayEffect(
                sheet.Kind == SheetKind::Reprimand ? SoundEffect::ReprimandHit : SoundEffect::Hit);
            if (sheet.Kind == SheetKind::Book)
                sheet.Kind = SheetKind::Cleared;  // a shot book is lost
            // A new object has 30 points, mark 6. The first hit leaves 29, mark 5, and five more
            // leave 24, mark 4. At 5 points the mark is 1, and one more hit goes back to 30.
            sheet.MarkPoints -= 1;
            pencil.Y = 0;
            if (sheet.MarkPoints < 5)
                sheet.MarkPoints = 30;
        }
    }
}

// Callers must pass a test: any Kind but ShortTest is added to the class tests. byTouch changes
// only the trace, not the tallies.
void Field::CountTest(const Sheet& sheet, bool byTouch, FieldContext& context) const {
    YearTallies& tallies = context.tallies;
    if (sheet.Kind == SheetKind::ShortTest) {
        tallies.ShortTestSum += sheet.Mark();
        tallies.ShortTestCount += 1;
    } else {
        tallies.ClassTestSum += sheet.Mark();
        tallies.ClassTestCount += 1;
    }
    context.tracer.Trace(
        trace::Count,
        sheet.Kind == SheetKind::ShortTest ? trace::TestKind::Short : trace::TestKind::Class,
        sheet.Mark(), byTouch ? trace::CountedBy::Touch : trace::CountedBy::Bottom);
}

void Field::Refill(Sheet& sheet, Random& random) const {
    float top = std::numeric_limits<float>::max();
    for (size_t s = 1; s < Sheets.size(); ++s) {
        if (Sheets[s].HoldsObject() && Sheets[s].Y < top)
            top = Sheets[s].Y;
    }
    // An empty field counts as 1000, so it is refilled at once. Otherwise the topmost object must
    // have fallen below 20 first; as a new one starts above the screen, it holds back the other
    // free slots and so spaces the objects out.
    const std::int32_t fieldTop = top == std::numeric_limits<float>::max() ? 1000 : RoundEven(top);
    if (fieldTop <= 20)
        return;
    // Drawn only after the check for room, so a refused refill uses up no random numbers.
    const double r1 = random.Next();
    const double r2 = random.Next();
    const double r3 = random.Next();
    // For draws from 0 to just below 1, Kind is 1 to 4, X 1 to 590 and Y -269 to -70. Three draws
    // of 0.5 give a Book at X 296, Y -170.
    sheet.Kind = static_cast<SheetKind>(static_cast<int>(std::floor(r1 * 4)) + 1);
    sheet.X = static_cast<float>(std::floor(r2 * 590) + 1);
    sheet.Y = static_cast<float>(-70 - std::floor(r3 * 200));
    sheet.MarkPoints = 30;
}

bool Field::SheetPass(std::int32_t frameMs, float speedFactor, Point pupil, FieldContext& context) {
    for (size_t s = 1; s < Sheets.size(); ++s) {
        Sheet& sheet = Sheets[s];
        if (sheet.HoldsObject()) {
            // Each kind adds its own speed to the common one. With 20 ms and a speedFactor of 100,
            // a short test falls 2.6 pixels, a class test 2.4, a book 2.2 and a reprimand 2.
            sheet.Y = static_cast<float>((4 - static_cast<int>(sheet.Kind)) * frameMs / 100.0 +
                                         sheet.Y + speedFactor * frameMs / 1000.0);
            DrawSheet(sheet, context);
            if (Contains(BoxOf(sheet), pupil.x, pupil.y)) {
                switch (sheet.Kind) {
                    case SheetKind::ShortTest:
                    case SheetKind::ClassTest:
                        CountTest(sheet, true, context);
                        context.effects.PlayEffect(SoundEffect::Taken);
                        break;
                    case SheetKind::Book:
                        // A hit would have cleared the book, so a caught one still has its 30
                        // points and adds 150 pencils.
                        context.pencilsLeft.SetValue(5 * sheet.MarkPoints +
                                                     context.pencilsLeft.Value());
                        context.effects.PlayEffect(SoundEffect::Taken);
                        break;
                    default:  // a reprimand ends the game here
                        context.effects.PlayEffect(SoundEffect::ReprimandTaken);
                        return false;
                }
                // Keeps a test caught below 580 from being counted a second time by the bottom
                // check.
                sheet.Kind = SheetKind::Cleared;
            }
        }
        if (sheet.Y > 580 || sheet.Kind == SheetKind::Cleared) {
            if (sheet.Kind == SheetKind::ShortTest || sheet.Kind == SheetKind::ClassTest)
                CountTest(sheet, false, context);
            sheet.Kind = SheetKind::Free;
        }
        // A slot without room stays Free and asks again in the next pass. A new object is first
        // moved and drawn in the pass after this one.
        if (sheet.Kind == SheetKind::Free)
            Refill(sheet, context.random);
    }
    return true;
}

int Field::FlyingPencils() const {
    int flying = 0;
    for (size_t p = 1; p < Pencils.size(); ++p) flying += Pencils[p].Y != 0 ? 1 : 0;
    return flying;
}

}  // namespace zensora
