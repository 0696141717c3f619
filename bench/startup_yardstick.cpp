// The yardstick of bench/startup_time.sh: the least an SDL program does to show the game's
// first picture. It opens a window as the game does by default (full screen on the desktop,
// high-density aware, centred, the same video hints and the same way of presenting: the
// window's own memory without a graphics device, else an SDL renderer), draws one picture
// into it and presents it once, then waits until it is closed or killed.
// Usage: zensora-startup-yardstick PICTURE
// PICTURE holds 640 x 480 pixels as 32-bit 0x00RRGGBB words in the machine's byte order
// (the measuring script writes the simulator's menu picture so).
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "media/sdl/compose_table.h"

namespace {

constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;
constexpr std::size_t kPicturePixels = std::size_t{kPictureWidth} * kPictureHeight;
constexpr int kBytesPerPixel = 4;
constexpr int kUsageStatus = 2;
constexpr int kFailedStatus = 1;

using Picture = std::vector<std::uint32_t>;

struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

// SDL's video subsystem, shut down when the program leaves.
struct Video {
    bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    Video() = default;
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;
    ~Video() { SDL_Quit(); }
};

std::optional<Picture> ReadPicture(const char* path) {
    Picture picture(kPicturePixels);
    std::ifstream file(path, std::ios::binary);
    const auto bytes = static_cast<std::streamsize>(kPicturePixels * sizeof(std::uint32_t));
    if (!file.read(reinterpret_cast<char*>(picture.data()), bytes))
        return std::nullopt;
    return picture;
}

// The largest 4:3 rectangle in the middle of the output, as the game's default scale fills
// the screen's height.
SDL_Rect Filled(int width, int height) {
    if (static_cast<long long>(width) * kPictureHeight <=
        static_cast<long long>(height) * kPictureWidth) {
        const int h =
            static_cast<int>(static_cast<long long>(width) * kPictureHeight / kPictureWidth);
        return SDL_Rect{0, (height - h) / 2, width, h};
    }
    const int w = static_cast<int>(static_cast<long long>(height) * kPictureWidth / kPictureHeight);
    return SDL_Rect{(width - w) / 2, 0, w, height};
}

// The picture enlarged with nearest pixels into `place` of 32-bit memory rows `pitch`
// pixels apart; everything else black.
void DrawInto(std::uint32_t* pixels, int pitch, int height, const SDL_Rect& place,
              const Picture& picture) {
    std::fill(pixels, pixels + static_cast<std::ptrdiff_t>(pitch) * height, 0u);
    for (int y = 0; y < place.h; ++y) {
        const std::uint32_t* from =
            picture.data() +
            static_cast<std::ptrdiff_t>(y * kPictureHeight / place.h) * kPictureWidth;
        std::uint32_t* to = pixels + static_cast<std::ptrdiff_t>(place.y + y) * pitch + place.x;
        for (int x = 0; x < place.w; ++x) to[x] = from[x * kPictureWidth / place.w];
    }
}

// Until the window is closed or the program killed; the picture stays shown.
void WaitUntilClosed() {
    SDL_Event event;
    while (SDL_WaitEvent(&event) != 0 && event.type != SDL_QUIT) {
    }
}

// The game's rule for how to present: the player's renderer when named, the window's own
// memory without a graphics device, else SDL's own choice of renderer.
bool IntoWindowMemory() {
    const char* chosen = SDL_getenv("SDL_RENDER_DRIVER");
    if (chosen != nullptr && chosen[0] != '\0')
        return false;
    std::error_code ignored;
    return !std::filesystem::exists("/dev/dri", ignored) &&
           !std::filesystem::exists("/dev/nvidiactl", ignored);
}

// Each shows the picture and then waits until the window is closed.
bool PresentInWindowMemory(SDL_Window* window, const Picture& picture) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr || surface->format->BytesPerPixel != kBytesPerPixel)
        return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return false;
    DrawInto(static_cast<std::uint32_t*>(surface->pixels), surface->pitch / kBytesPerPixel,
             surface->h, Filled(surface->w, surface->h), picture);
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    if (SDL_UpdateWindowSurface(window) != 0)
        return false;
    WaitUntilClosed();
    return true;
}

bool PresentWithRenderer(SDL_Window* window, const Picture& picture) {
    const RendererPtr renderer(SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC));
    if (!renderer)
        return false;
    const TexturePtr texture(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_XRGB8888,
                                               SDL_TEXTUREACCESS_STREAMING, kPictureWidth,
                                               kPictureHeight));
    if (!texture ||
        SDL_UpdateTexture(texture.get(), nullptr, picture.data(), kPictureWidth * kBytesPerPixel))
        return false;
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer.get(), &width, &height);
    const SDL_Rect place = Filled(width, height);
    SDL_RenderClear(renderer.get());
    SDL_RenderCopy(renderer.get(), texture.get(), nullptr, &place);
    SDL_RenderPresent(renderer.get());
    WaitUntilClosed();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: zensora-startup-yardstick PICTURE\n", stderr);
        return kUsageStatus;
    }
    const std::optional<Picture> picture = ReadPicture(argv[1]);
    if (!picture) {
        std::fprintf(stderr, "zensora-startup-yardstick: cannot read %s\n", argv[1]);
        return kFailedStatus;
    }
    // The same environment and hints the game starts SDL's video with.
    zensora::LeaveOutComposeTable();
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    const Video video;
    if (!video.started) {
        std::fprintf(stderr, "zensora-startup-yardstick: %s\n", SDL_GetError());
        return kFailedStatus;
    }
    const WindowPtr window(SDL_CreateWindow(
        "Zensora yardstick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kPictureWidth,
        kPictureHeight, SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_FULLSCREEN_DESKTOP));
    if (!window) {
        std::fprintf(stderr, "zensora-startup-yardstick: %s\n", SDL_GetError());
        return kFailedStatus;
    }
    const bool shown = IntoWindowMemory() ? PresentInWindowMemory(window.get(), *picture)
                                          : PresentWithRenderer(window.get(), *picture);
    if (!shown) {
        std::fprintf(stderr, "zensora-startup-yardstick: %s\n", SDL_GetError());
        return kFailedStatus;
    }
    return 0;
}
