#pragma once
// The one seam between the game and the machine: display, clock, input and sound, and the
// time on trace lines. The SDL backend runs the real game; the headless backend runs the
// same code on a virtual clock with scripted input. Every read the game makes passes
// through here in call order, where a ReadStream can record or replay it.
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/result.h"
#include "media/audio.h"
#include "media/drawing/rect.h"
#include "media/drawing/surface.h"
#include "media/recording/read_stream.h"
#include "media/streamed_audio.h"
#include "media/trace/tracer.h"

namespace zensora {

// Thrown from an input, present or idle call once the desktop asked the program to
// close; the program then shuts down the way "Ende" does.
struct QuitProgram {};

// The platform is the trace's clock: the time on a trace line is a read like the others.
class Platform : public TraceClock, private NumberReads {
  public:
    Platform() = default;
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
    virtual ~Platform() = default;

    // Display. TakeDisplay goes full screen with the pointer hidden and confined, or says
    // why no display can be had. RestoreDisplayMode gives the desktop back.
    virtual Result<void> TakeDisplay() = 0;
    virtual void RestoreDisplayMode() = 0;
    // The start-up error: a message box where one can be shown, and the text with the
    // cause on standard error.
    virtual void ShowStartupError(std::string_view caption, std::string_view text,
                                  std::string_view cause) = 0;
    // Shows the 640 x 480 picture and paces the loop that calls it.
    void Present(const Surface& primary);
    // Shows the picture at once, unpaced: one step of a piece of work rather than a pass
    // of a loop (the loading screens). Where time is simulated it counts as a present.
    void PresentStep(const Surface& primary);
    // 0 while the display belongs to the game; the other answers are in display_check.h.
    int TestCooperativeLevel();
    virtual void RestoreAllSurfaces() = 0;
    // Lets the window's pending events run (only the two surface checks call this).
    void ProcessMessages();
    bool QuitRequested() const { return quitRequested_; }

    // Clock: milliseconds from a monotonic clock; Idle waits a little.
    std::int64_t TickCount();
    void Idle(int ms);
    // Seconds since midnight, for seeding the random numbers.
    int SecondsSinceMidnight();
    // The decimal separator of the numbers play shows, given the locale's: a read of the
    // machine like the clock, so that a replay shows what the player saw.
    char DecimalSeparator(char live);

    // Input. Top bit while down, low bit when pressed since this key's previous query.
    std::uint16_t GetAsyncKeyState(int vk);
    // The mouse in 640 x 480 play coordinates, always inside the picture.
    Point GetCursorPos();
    // Drops a press of the key that no read has seen yet (the low bit), without reading
    // it: nothing reaches the read stream, so a recording, which holds reads, is the same.
    void ForgetKeyPress(int vk) { DoForgetKeyPress(vk); }

    // The sound device; while a read stream is attached, its answers pass through it.
    AudioDevice& Audio();

    // The stream every read passes through from now on (none: straight to the machine);
    // it must outlive the platform's use.
    void SetReadStream(ReadStream* stream);

    // While one lives, the platform's reads count as the music's.
    class MusicReads {
      public:
        explicit MusicReads(Platform& platform);
        MusicReads(const MusicReads&) = delete;
        MusicReads& operator=(const MusicReads&) = delete;
        ~MusicReads();

      private:
        Platform& platform_;
        ReadGroup previous_;
    };

  protected:
    void RequestQuit() { quitRequested_ = true; }
    // Tells the read stream of a change of the sound's levels made outside the game's reads.
    void NoteSoundLevels(const SoundLevels& levels);

  private:
    virtual void DoPresent(const Surface& primary) = 0;
    virtual void DoPresentStep(const Surface& primary) { DoPresent(primary); }
    virtual void DoProcessMessages() = 0;
    virtual void DoIdle(int ms) = 0;
    virtual int DoTestCooperativeLevel() = 0;
    virtual std::int64_t DoTickCount() = 0;
    virtual int DoSecondsSinceMidnight() = 0;
    virtual std::uint16_t DoGetAsyncKeyState(int vk) = 0;
    virtual Point DoGetCursorPos() = 0;
    // A platform whose key states latch nothing has nothing to forget.
    virtual void DoForgetKeyPress(int /*vk*/) {}
    virtual AudioDevice& DoAudio() = 0;
    // The time written on trace lines; the game's clock unless a backend keeps its own.
    virtual std::int64_t DoTraceClock() { return DoTickCount(); }

    std::int64_t TraceTime() final;
    std::int64_t ReadNumber(ReadKind kind, std::int64_t live) final;
    // After a picture was shown: tells the read stream, then unwinds if the desktop asked
    // the program to close.
    void AfterPresent();
    void ThrowIfQuit();

    bool quitRequested_ = false;
    std::int64_t quitChecks_ = 0;
    ReadStream* stream_ = nullptr;
    ReadGroup group_ = ReadGroup::Game;
    std::optional<StreamedAudio> streamedAudio_;  // while a read stream is attached
};

}  // namespace zensora
