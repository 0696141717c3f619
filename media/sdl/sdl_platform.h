#pragma once
// The real game's platform: one desktop-full-screen SDL window showing the 640 x 480
// picture letterboxed, the keyboard and mouse, the clock and the pacing of passes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "media/audio.h"
#include "media/platform.h"
#include "media/sdl/frame_pacing.h"
#include "media/sdl/sdl_audio.h"
#include "media/sdl/sdl_input.h"
#include "media/sdl/surface_presenter.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace zensora {

class SdlPlatform final : public Platform {
  public:
    SdlPlatform() = default;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;
    ~SdlPlatform() override;

    bool TakeDisplay() override;
    void RestoreDisplayMode() override;
    void ShowStartupError(std::string_view caption, std::string_view text) override;
    int TestCooperativeLevel() override;
    void RestoreAllSurfaces() override;
    std::int64_t TickCount() override;
    int SecondsSinceMidnight() override;
    AudioDevice& Audio() override { return audio_; }

  private:
    struct VideoSubsystem {
        ~VideoSubsystem();
    };
    struct WindowDeleter {
        void operator()(SDL_Window* window) const;
    };
    struct RendererDeleter {
        void operator()(SDL_Renderer* renderer) const;
    };
    struct TextureDeleter {
        void operator()(SDL_Texture* texture) const;
    };

    void DoPresent(const Surface& primary) override;
    void DoProcessMessages() override;
    void DoIdle(int ms) override;
    std::uint16_t DoGetAsyncKeyState(int vk) override;
    Point DoGetCursorPos() override;

    bool Fail();
    bool OpenWindow();
    bool CreateTexture();
    void MeasurePacing();
    // Runs every pending event; PumpEvents also shows the last picture again when the
    // window needs it.
    void DrainEvents();
    void PumpEvents();
    void HandleEvent(const SDL_Event& event);
    // A key or button going down or up; nothing for the ones the game does not poll.
    void SetInput(std::optional<InputSource> source, bool down);
    void HandleWindowEvent(const SDL_Event& event);
    void UpdateLayout();
    void Show();
    bool WindowUsable() const;

    std::unique_ptr<VideoSubsystem> video_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
    // Without a graphics card the picture goes straight into the window's memory; then
    // there is no renderer.
    std::optional<SurfacePresenter> presenter_;
    bool preferWindowSurface_ = false;
    std::string startupError_;

    KeyLatch keys_;
    PictureRect outputPicture_;  // in renderer output pixels, where the picture is drawn
    PictureRect windowPicture_;  // in window coordinates, for the pointer
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    bool fullScreen_ = false;
    bool hasPicture_ = false;
    bool repaintPending_ = false;
    bool targetsLost_ = false;

    FrameLimiter limiter_{kLimiterPeriod};
    // The sound device, shared by the effects and the music; closed before video.
    SdlAudio audio_;
};

}  // namespace zensora
