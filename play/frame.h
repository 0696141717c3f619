#pragma once
// One frame of play: measured time, the pupil trailing the mouse, the scrolling floor,
// firing, the field's passes, the crosshair and the status line, then the copy to the
// screen.
#include <array>
#include <cstdint>

#include "base/random.h"
#include "media/drawing/screen.h"
#include "play/career.h"
#include "play/field.h"
#include "play/safe_nr.h"
#include "play/status_line.h"
#include "stage/bitmaps.h"
#include "stage/display.h"
#include "stage/effects.h"

namespace zensora {

// The frame state of one game; it carries over from year to year.
struct FrameState {
    std::array<std::int16_t, 5> FrameTimes{};  // the last five frame times, ms
    std::int32_t FrameSlot = 0;
    std::int32_t FrameMs = 0;  // smoothed frame time: the time base of all movement
    std::int64_t LastTick = 0;
    std::int64_t ShotClock = 0;  // tick of the last firing frame
    Point MousePos;
    Point PupilPos;
    float FloorOffset = 0;
    Rect FloorRect = kScreenRect;
    StatusLine Status;
};

// Puts one frame's duration into the ring and gives the smoothed frame time: the mean
// of the five entries, halves to even, at most 100. Each entry is held to 0..500 ms so
// that a long stall cannot wrap it.
std::int32_t SmoothFrameTime(FrameState& state, std::int64_t elapsedMs);

// The pupil moves half a pixel per millisecond straight toward the mouse and stops on it.
Point MovePupil(Point pupil, Point mouse, std::int32_t frameMs);

// Scrolls the floor by speedFactor px/s; gives the top row of the floor picture to show.
// The offset is kept within 0..50 (the picture repeats every 50 rows).
std::int32_t ScrollFloor(float& floorOffset, float speedFactor, std::int32_t frameMs);

// The pixel value of an RGB colour in the surface's format.
std::uint32_t SurfaceColor(const Surface& surface, int red, int green, int blue);

enum class FrameEnd { Continue, YearComplete, Escape, Reprimand };

// Everything one frame reads and changes.
struct FrameContext {
    Display& display;
    Bitmaps& bitmaps;
    Effects& effects;
    MusicUpkeep& music;
    Field& field;
    FieldContext& fieldContext;
    const FontSpec& hudFont;
    char decimalSeparator;
    std::int32_t shotInterval;
    float speedFactor;
};

FrameEnd RunFrame(FrameState& state, FrameContext& context);

}  // namespace zensora
