#pragma once
// The play field: up to ten falling objects (tests, books, reprimands) and up to a
// hundred pencils flying up at them, with the two passes that move, draw and test them.
#include <array>
#include <cstdint>

#include "base/random.h"
#include "media/drawing/rect.h"
#include "media/drawing/surface.h"
#include "media/trace/tracer.h"
#include "play/career.h"
#include "play/safe_nr.h"
#include "stage/bitmaps.h"
#include "stage/effects.h"

namespace zensora {

enum class SheetKind : std::int8_t {
    Free = -1,    // waiting to be refilled
    Cleared = 0,  // emptied in this pass or at the start of the year
    ShortTest = 1,
    ClassTest = 2,
    Book = 3,
    Reprimand = 4,
};

struct Sheet {
    SheetKind Kind = SheetKind::Cleared;
    float X = 0;  // horizontal centre
    float Y = 0;  // top edge
    std::int32_t MarkPoints = 30;

    bool HoldsObject() const { return Kind > SheetKind::Cleared; }
    std::int32_t Mark() const { return MarkPoints / 5; }
};

// A pencil flies while its Y is not 0; (X, Y) is its left top corner and its hit point.
struct Pencil {
    float X = 0;
    float Y = 0;
};

// True when left <= x <= right and top <= y <= bottom: edges included.
bool PointInRect(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t top,
                 std::int32_t right, std::int32_t bottom);

// Rounds to the nearest whole number, halves to even.
std::int32_t RoundEven(double value);

// What the passes reach outside the field.
struct FieldContext {
    Surface& playBuffer;
    const Bitmaps& bitmaps;
    Effects& effects;
    Random& random;
    YearTallies& tallies;
    SafeNr& pencilsLeft;
    Tracer tracer;  // the simulator's trace of counted tests
};

class Field {
  public:
    std::array<Sheet, 11> Sheets{};     // slot 0 unused
    std::array<Pencil, 101> Pencils{};  // slot 0 unused

    // Start of a year: every sheet slot Cleared, every pencil slot free.
    void Clear();
    // One shot: two pencils from the pupil, 10 px left and right, 10 px above.
    void Launch(Point pupil);
    void PencilPass(std::int32_t frameMs, FieldContext& context);
    // False when the pupil touched a reprimand: the game ends at once.
    bool SheetPass(std::int32_t frameMs, float speedFactor, Point pupil, FieldContext& context);

    int FlyingPencils() const;

  private:
    void CountTest(const Sheet& sheet, bool byTouch, FieldContext& context) const;
    void Refill(Sheet& sheet, Random& random) const;
};

}  // namespace zensora
