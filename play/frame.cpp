/*
 * Runs the game one frame at a time: RunFrame measures the elapsed time, moves the pupil towards
 * the mouse, builds the picture in the play buffer from the floor up, shows it and decides whether
 * play goes on. The smoothed FrameMs drives all movement, so speeds hold per millisecond and not
 * per frame. FrameState carries positions, clocks and the floor offset from call to call. LastTick
 * has to be set anew after a restored display or a pause, or that time would count as play.
 */
#include "play/frame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "media/drawing/screen.h"
#include "media/input/keys.h"
#include "media/trace/trace_events.h"
#include "play/number_format.h"
#include "play/pause.h"

namespace zensora {

// Averages the last five frame times, so a single slow frame does not make everything jump. After
// four frames of 20 ms, one of 500 gives 580 / 5 = 116, which is cut to 100.
std::int32_t SmoothFrameTime(FrameState& state, std::int64_t elapsedMs) {
    state.FrameSlot = (state.FrameSlot + 1) % 5;
    // The clamp also makes the narrowing to 16 bits lossless.
    state.FrameTimes[state.FrameSlot] =
        static_cast<std::int16_t>(std::clamp<std::int64_t>(elapsedMs, 0, 500));
    std::int32_t sum = 0;
    for (const std::int16_t entry : state.FrameTimes) sum += entry;
    return std::min(RoundEven(sum / 5.0), 100);
}

// The pupil covers half a pixel per millisecond in a straight line. From (100, 100) towards (130,
// 140) the distance is 50; 20 ms make a step of 10 and lead to (106, 108).
Point MovePupil(Point pupil, Point mouse, std::int32_t frameMs) {
    const double dx = pupil.x - mouse.x;
    const double dy = pupil.y - mouse.y;
    const std::int32_t d = RoundEven(std::sqrt(dx * dx + dy * dy));
    const double step = frameMs / 2.0;
    // Stops the pupil from overshooting, and also catches a distance of 0 before the division
    // below.
    if (step >= d)
        return mouse;
    return Point{RoundEven(pupil.x - dx / d * step), RoundEven(pupil.y - dy / d * step)};
}

std::int32_t ScrollFloor(float& floorOffset, float speedFactor, std::int32_t frameMs) {
    // Adding one period of 50 keeps the offset from going negative as long as a step is at most
    // 50, which at the 100 ms cap means a speedFactor up to 500. Offset 10, factor 100 and 20 ms
    // give 58, so the top row is 8 and the offset kept is 8.
    floorOffset = static_cast<float>(floorOffset - speedFactor * frameMs / 1000.0 + 50);
    const auto whole = static_cast<std::int32_t>(std::floor(floorOffset));
    const std::int32_t top = whole % 50;
    // Taking off whole multiples of 50 leaves the rows shown unchanged and the float exact.
    floorOffset -= static_cast<float>(whole - top);
    return top;
}

std::uint32_t SurfaceColor(const Surface& surface, int red, int green, int blue) {
    const PixelFormat format = surface.GetSurfaceDesc().format;
    auto part = [](std::uint32_t mask, int component) -> std::uint32_t {
        // Without this return the loop below would never end, as an empty mask has no set bit to
        // find.
        if (mask == 0)
            return 0;
        int shift = 0;
        while ((mask & 1) == 0) {
            mask >>= 1;
            ++shift;
        }
        // The shifted mask is the channel's highest value. For a red mask of 0xF800 that is 31
        // with shift 11, so a component of 128 becomes 15 before it is shifted back.
        return static_cast<std::uint32_t>(std::floor(mask / 255.0 * component)) << shift;
    };
    return part(format.redMask, red) | part(format.greenMask, green) | part(format.blueMask, blue);
}

namespace {

constexpr int kCrosshairArm = 10;   // pixels from the centre to each end
constexpr int kPupilHalfSize = 16;  // the pupil picture is centred on its position

void DrawCrosshair(Surface& buffer, Point mouse) {
    buffer.SetForeColor(RGB(255, 0, 0));
    buffer.SetDrawWidth(2);
    buffer.DrawLine(mouse.x - kCrosshairArm, mouse.y, mouse.x + kCrosshairArm, mouse.y);
    buffer.DrawLine(mouse.x, mouse.y - kCrosshairArm, mouse.x, mouse.y + kCrosshairArm);
}

void DrawStatusLine(Surface& buffer, StatusLine& status, const FrameContext& context) {
    // Works on a copy, so the size and weight set here do not reach the shared hudFont.
    FontSpec font = context.hudFont;
    font.size = 20;
    font.bold = true;
    const double average = context.fieldContext.tallies.YearAverage();
    status.Draw(buffer, context.bitmaps.pencil, font, context.fieldContext.pencilsLeft.Value(),
                FormatTwoDecimals(average, context.decimalSeparator));
}

void TraceFrame(const Tracer& tracer, const FrameState& state, const FrameContext& context) {
    // Leaves before the record is built, so frames cost nothing extra when they are not traced.
    if (!tracer.Frames())
        return;
    trace::FrameRecord record{.frameMs = state.FrameMs,
                              .pencilsLeft = context.fieldContext.pencilsLeft.Value(),
                              .pupil = state.PupilPos,
                              .mouse = state.MousePos,
                              .floorTop = state.FloorRect.top,
                              .average = context.fieldContext.tallies.YearAverage(),
                              .objects = {},
                              .flying = context.field.FlyingPencils()};
    const Field& field = context.field;
    // Objects that SheetPass has just refilled are listed too, although they are first drawn in
    // the next frame.
    for (size_t s = 1; s < field.Sheets.size(); ++s) {
        const Sheet& sheet = field.Sheets[s];
        if (sheet.HoldsObject()) {
            record.objects.push_back({static_cast<std::int32_t>(s),
                                      static_cast<std::int32_t>(sheet.Kind), sheet.X, sheet.Y,
                                      sheet.MarkPoints});
        }
    }
    tracer.Trace(trace::Frame, record);
}

}  // namespace

FrameEnd RunFrame(FrameState& state, FrameContext& context) {
    Display& display = context.display;
    Platform& platform = display.platform();
    Surface& buffer = display.PlayBuffer();

    const DisplayCheck check = CheckGameSurfaces(display, context.bitmaps, context.music);
    if (check == DisplayCheck::Restored)
        state.LastTick = platform.TickCount();
    state.FrameMs = SmoothFrameTime(state, platform.TickCount() - state.LastTick);
    const std::int64_t tick2 = platform.TickCount();
    state.MousePos = platform.GetCursorPos();
    // The interval must be exceeded: with 100 ms and a clock at 1000, tick 1100 does not fire but
    // 1101 does. The clock restarts even with the button up, so shots follow a steady beat and not
    // the moment of the click.
    const bool firingFrame = context.shotInterval + state.ShotClock < tick2;
    if (firingFrame)
        state.ShotClock = tick2;
    state.PupilPos = MovePupil(state.PupilPos, state.MousePos, state.FrameMs);

    const std::int32_t floorTop =
        ScrollFloor(state.FloorOffset, context.speedFactor, state.FrameMs);
    state.FloorRect = Rect{0, floorTop, kScreenWidth, floorTop + kScreenHeight};
    // Covers the whole previous picture, so it has to come before anything else is drawn.
    buffer.BltFast(0, 0, context.bitmaps.floor, state.FloorRect, DDBLTFAST_WAIT);

    if (firingFrame && platform.GetAsyncKeyState(VK_LBUTTON) != 0) {
        context.effects.PlayEffect(SoundEffect::Shot);  // heard even with no pencils left
        SafeNr& pencilsLeft = context.fieldContext.pencilsLeft;
        // One pencil from the count pays for the pair that Launch sends up.
        if (pencilsLeft.Value() > 0) {
            pencilsLeft.SetValue(pencilsLeft.Value() - 1);
            state.MousePos = platform.GetCursorPos();
            context.field.Launch(state.PupilPos);
        }
    }

    // Pencils go first, so they are tested against the objects where the last frame left them, and
    // a book shot now is gone before the pupil can catch it.
    context.field.PencilPass(state.FrameMs, context.fieldContext);
    if (!context.field.SheetPass(state.FrameMs, context.speedFactor, state.PupilPos,
                                 context.fieldContext)) {
        // Leaves before the buffer is presented, so the last picture shown is that of the frame
        // before.
        return FrameEnd::Reprimand;
    }

    buffer.BltFast(state.PupilPos.x - kPupilHalfSize, state.PupilPos.y - kPupilHalfSize,
                   context.bitmaps.pupil, Rect{}, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
    DrawCrosshair(buffer, state.MousePos);
    DrawStatusLine(buffer, state.Status, context);
    display.PresentPlayBuffer();
    TraceFrame(display.tracer(), state, context);

    // Checked after presenting, so the frame that completes the year is still seen; it also takes
    // precedence over Escape.
    if (context.fieldContext.tallies.YearComplete())
        return FrameEnd::YearComplete;
    if (platform.GetAsyncKeyState(VK_ESCAPE) != 0)
        return FrameEnd::Escape;
    // The next frame is measured from tick2, taken early in this one, so the time spent drawing
    // and presenting counts as elapsed.
    state.LastTick = tick2;
    // P or Pause, or a window that lost the focus: the frame is shown whole, then paused.
    const bool pauseKey = PauseRequested(platform);
    if (!pauseKey && check != DisplayCheck::Unfocused)
        return FrameEnd::Continue;
    if (RunPause(display, context.bitmaps, context.music) == PauseEnd::Escape)
        return FrameEnd::Escape;
    // As after a lost display: the time spent paused does not count.
    state.LastTick = platform.TickCount();
    return FrameEnd::Continue;
}

}  // namespace zensora
