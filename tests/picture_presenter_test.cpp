// The presenters send only what changed since the last picture; what the window then holds
// must be what a whole present of the same picture gives, notice boxes coming, changing
// and going included.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "media/codecs/sdl_handles.h"
#include "media/drawing/screen.h"
#include "media/sdl/notice_box.h"
#include "media/sdl/renderer_presenter.h"
#include "media/sdl/surface_presenter.h"
#include "tests/support/test_fonts.h"

namespace zensora {
namespace {

enum class Kind { WindowMemory, Renderer };

struct PresenterCase {
    const char* name;
    Kind kind;
    int width;
    int height;
    ScaleMode mode;
};

// One window and its presenter.
struct Shown {
    explicit Shown(const PresenterCase& c) {
        window.reset(SDL_CreateWindow("test", 0, 0, c.width, c.height, SDL_WINDOW_HIDDEN));
        if (!window)
            return;
        if (c.kind == Kind::WindowMemory) {
            presenter = std::make_unique<SurfacePresenter>(window.get(), c.mode);
            return;
        }
        presenter = RendererPresenter::Create(window.get(), c.mode);
    }
    // What the window shows, row after row.
    std::vector<std::uint32_t> Pixels() const {
        const SDL_Surface* surface = SDL_GetWindowSurface(window.get());
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
            pixels.insert(pixels.end(), row, row + surface->w);
        }
        return pixels;
    }
    // The presenter goes first: a renderer must not outlive its window.
    SdlWindowPtr window;
    std::unique_ptr<PicturePresenter> presenter;
};

class Presenters : public ::testing::TestWithParam<PresenterCase> {
  protected:
    void SetUp() override { ASSERT_EQ(SDL_VideoInit("dummy"), 0) << SDL_GetError(); }
    void TearDown() override { SDL_VideoQuit(); }
};

// The game's picture, changed in random places between presents, and now and then a notice
// over it; presented as the backend does (copies by parts onto the same surfaces, the
// notice's surface in turn with the kept one) to one window and as a surface without
// history (so whole) to another.
TEST_P(Presenters, ShowWhatAWholePresentShowsAfterRandomChanges) {
    const PresenterCase& c = GetParam();
    Shown stepwise(c);
    Shown whole(c);
    ASSERT_TRUE(stepwise.presenter && whole.presenter) << SDL_GetError();
    Surface game(kScreenWidth, kScreenHeight);
    game.SetFont(kMenuFont);
    Surface kept(kScreenWidth, kScreenHeight);
    Surface withNotice;
    std::optional<NoticeImage> notice;
    std::mt19937 random(7);
    auto number = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const char* const notices[] = {"Musik 70 %", "Bild gespeichert in ~/Bilder\nzensora.png",
                                   "Pause"};
    for (int step = 0; step < 30; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // One to three changes between presents.
        for (int change = number(1, 3); change > 0; --change) {
            switch (number(0, 5)) {
                case 0:
                    notice = MakeNoticeImage(notices[number(0, 2)], testing::TestFonts());
                    break;
                case 1:
                    notice.reset();
                    break;
                case 2: {
                    game.SetForeColor(RGB(number(0, 255), 255, 0));
                    game.DrawText(number(-20, 600), number(-10, 460), "Spiel starten",
                                  testing::TestFonts());
                    break;
                }
                case 3:
                    break;  // the same picture again
                default: {
                    const int left = number(-10, 630);
                    const int top = number(-10, 470);
                    const int size = number(1, 4) == 1 ? 700 : number(1, 60);
                    game.BltColorFill(Rect{left, top, left + size, top + number(1, 40)},
                                      static_cast<std::uint32_t>(random()) & 0xFFFFFF);
                }
            }
        }
        // As the backend does: the kept picture itself, or the notice over a copy of it.
        kept.BltFast(0, 0, game, Rect{}, DDBLTFAST_WAIT);
        if (notice)
            ComposeNotice(kept, *notice, withNotice);
        ASSERT_TRUE(stepwise.presenter->Present(notice ? withNotice : kept));

        Surface fresh(kScreenWidth, kScreenHeight);
        std::copy(game.Pixels(), game.Pixels() + kScreenWidth * kScreenHeight,
                  fresh.MutablePixels());
        if (notice)
            fresh.BltFast(notice->at.x, notice->at.y, notice->box, Rect{}, DDBLTFAST_SRCCOLORKEY);
        ASSERT_TRUE(whole.presenter->Present(fresh));
        ASSERT_EQ(stepwise.Pixels(), whole.Pixels());
    }
}

// Shown again whole after a repaint, the same picture stays the same.
TEST_P(Presenters, RepaintShowsTheLastPictureUnchanged) {
    const PresenterCase& c = GetParam();
    Shown shown(c);
    ASSERT_TRUE(shown.presenter) << SDL_GetError();
    Surface picture(kScreenWidth, kScreenHeight);
    picture.BltColorFill(Rect{100, 100, 300, 200}, 0xFF8000);
    ASSERT_TRUE(shown.presenter->Present(picture));
    const std::vector<std::uint32_t> before = shown.Pixels();
    picture.BltColorFill(Rect{100, 100, 120, 120}, 0xFF8000);  // written, not changed
    ASSERT_TRUE(shown.presenter->Present(picture));
    EXPECT_EQ(shown.Pixels(), before);
    ASSERT_TRUE(shown.presenter->Repaint());
    EXPECT_EQ(shown.Pixels(), before);
}

const PresenterCase kPresenterCases[] = {
    {"MemoryWhole2x", Kind::WindowMemory, 1280, 960, ScaleMode::Whole},
    {"MemoryAutoWide", Kind::WindowMemory, 1366, 768, ScaleMode::Auto},
    {"MemorySmooth", Kind::WindowMemory, 1000, 700, ScaleMode::Smooth},
    {"MemorySharp", Kind::WindowMemory, 1400, 1000, ScaleMode::Sharp},
    {"MemorySmaller", Kind::WindowMemory, 500, 400, ScaleMode::Smooth},
    {"RendererSmooth", Kind::Renderer, 1000, 700, ScaleMode::Smooth},
    {"RendererSharp", Kind::Renderer, 1400, 1000, ScaleMode::Sharp},
};

INSTANTIATE_TEST_SUITE_P(Modes, Presenters, ::testing::ValuesIn(kPresenterCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zensora
