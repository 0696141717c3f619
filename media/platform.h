#pragma once
// The one seam between the game and the machine: display, clock, input, sound and
// the simulator's trace. The SDL backend runs the real game; the headless backend
// runs the same code on a virtual clock with scripted input.
#include <cstdint>
#include <string_view>

#include "media/audio.h"
#include "media/rect.h"
#include "media/surface.h"
#include "media/trace_event.h"

namespace zensora {

// Thrown from an input, present or idle call once the desktop asked the program to
// close; the program then shuts down the way "Ende" does.
struct QuitProgram {};

class Platform {
  public:
    virtual ~Platform() = default;

    // Display. TakeDisplay goes full screen with the pointer hidden and confined;
    // false when no display can be had. RestoreDisplayMode gives the desktop back.
    virtual bool TakeDisplay() = 0;
    virtual void RestoreDisplayMode() = 0;
    // The start-up error: a message box where one can be shown, and the text with the
    // cause on standard error.
    virtual void ShowStartupError(std::string_view caption, std::string_view text) = 0;
    // Shows the 640 x 480 picture and paces the loop that calls it.
    void Present(const Surface& primary);
    // Shows the picture at once, unpaced: one step of a piece of work rather than a pass
    // of a loop (the loading screens). Where time is simulated it counts as a present.
    void PresentStep(const Surface& primary);
    // 0 while the display belongs to the game.
    virtual int TestCooperativeLevel() = 0;
    virtual void RestoreAllSurfaces() = 0;
    // While the display is lost: the picture a window that stays in sight keeps showing
    // (play's "Pause" box drawn over its last frame); nothing where none is seen.
    virtual void ShowWhileLost(const Surface& /*picture*/) {}
    // Lets the window's pending events run (only the two surface checks call this).
    void ProcessMessages();
    bool QuitRequested() const { return quitRequested_; }

    // Clock: milliseconds from a monotonic clock; Idle waits a little.
    virtual std::int64_t TickCount() = 0;
    void Idle(int ms);
    // Seconds since midnight, for seeding the random numbers.
    virtual int SecondsSinceMidnight() = 0;

    // Input. Top bit while down, low bit when pressed since this key's previous query.
    std::uint16_t GetAsyncKeyState(int vk);
    // The mouse in 640 x 480 play coordinates, always inside the picture.
    Point GetCursorPos();

    virtual AudioDevice& Audio() = 0;

    // The simulator's trace; the real game has none.
    virtual bool Tracing() const { return false; }
    // Whether every play frame is traced too.
    virtual bool TraceFrames() const { return false; }
    virtual void Trace(const TraceEvent&) {}

  protected:
    void RequestQuit() { quitRequested_ = true; }

  private:
    virtual void DoPresent(const Surface& primary) = 0;
    virtual void DoPresentStep(const Surface& primary) { DoPresent(primary); }
    virtual void DoProcessMessages() = 0;
    virtual void DoIdle(int ms) = 0;
    virtual std::uint16_t DoGetAsyncKeyState(int vk) = 0;
    virtual Point DoGetCursorPos() = 0;
    void ThrowIfQuit() const;

    bool quitRequested_ = false;
};

}  // namespace zensora
