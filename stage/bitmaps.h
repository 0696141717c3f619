#pragma once
// The game's pictures, copied from the embedded bitmaps into their surfaces, in two
// sets: the menu set and the game set. While the program or a game is being set up,
// each loaded item adds a pencil to the "Loading..." screen on the primary surface.
#include <array>
#include <future>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "media/drawing/surface.h"
#include "stage/display.h"

namespace zensora {

// Thrown when an embedded bitmap cannot be had; the program ends with status 1.
struct BitmapUnavailable {
    std::string name;
    std::string why;
};

// An embedded bitmap and the size it is shown at.
struct PictureSize {
    std::string_view name;
    int width;
    int height;
};

// A surface holding the named bitmap, scaled to width x height (nearest neighbour, so
// key colours stay exact). Throws BitmapUnavailable when the bitmap cannot be had.
Surface CreateSurfaceFromResource(std::string_view name, int width, int height, Surface reuse = {});

// Whether a load draws its loading screen: only the program's first load of the menu
// set and a game's first load of the game set do; every later load draws nothing.
enum class LoadingScreen { Hidden, Shown };

class Bitmaps {
  public:
    explicit Bitmaps(Display& display) : display_(display) {}

    // Starts decoding the menu set on a worker thread, so that it overlaps with the first
    // loading step, which fills the whole new window; the next LoadMenuBitmaps takes the
    // pictures from it, with the same steps in the same order.
    void DecodeMenuBitmapsAhead();
    void LoadMenuBitmaps(LoadingScreen screen = LoadingScreen::Hidden);
    void LoadGameBitmaps(LoadingScreen screen = LoadingScreen::Hidden);
    // One more step of the game loading screen, for what a game sets up after its
    // pictures (the sound effects).
    void ShowGameProgress();

    // The menu set.
    Surface pencil;
    Surface titleBackground;
    Surface settingsBackground;
    Surface crosshair;
    // The game set; the sheets are indexed by the mark they show (slot 0 unused).
    Surface floor;
    std::array<Surface, 7> whiteSheet;
    std::array<Surface, 7> blackSheet;
    Surface reprimand;
    Surface book;
    Surface pupil;

  private:
    struct PictureAhead {
        std::string_view name;
        std::future<Surface> picture;
    };

    void ShowMenuProgress(LoadingScreen screen);
    void ShowGameProgress(LoadingScreen screen);
    void ShowProgress(int& x, LoadingScreen screen);
    // Puts the named bitmap into `held`: the picture decoded ahead if there is one,
    // otherwise decoded now into the memory `held` had.
    void Load(Surface& held, const PictureSize& picture);

    Display& display_;
    int menuProgressX_ = 0;  // x offset of the next pencil; never reset
    int gameProgressX_ = 0;  // reset by every LoadGameBitmaps
    std::vector<PictureAhead> ahead_;
    std::jthread decoder_;  // last: ends before the rest goes
};

// The two surface checks: a lost display is waited for, restored, and both bitmap
// sets reloaded (the menu check loads the game set first, the game check the menu set).
// The menu check waits for a window without the focus as for a lost display; the game
// check reports it, for play to pause.
void CheckMenuSurfaces(Display& display, Bitmaps& bitmaps, MusicUpkeep& music);
DisplayCheck CheckGameSurfaces(Display& display, Bitmaps& bitmaps, MusicUpkeep& music);

}  // namespace zensora
