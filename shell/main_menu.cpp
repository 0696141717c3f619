// The main menu: "Spiel starten", "Einstellungen", "Hilfe", "Ende", chosen with the mouse
// bands or the arrow keys and confirmed with Enter or the left button.
#include <array>
#include <optional>

#include "media/input/keys.h"
#include "play/play_game.h"
#include "shell/app.h"
#include "shell/menu_screens.h"
#include "shell/menu_texts.h"

namespace zensora {

namespace {

constexpr char kNoDisplayText[] = "Dieses Spiel benötigt DirectX 7 oder höher!";

// The entries by their selection number (1 to kEntryCount).
constexpr int kStartGame = 1;
constexpr int kSettings = 2;
constexpr int kHelp = 3;

// Lives through all passes of one menu run. `confirmHeld` starts true, so a press already down or
// remembered when the menu opens is used up without running an entry; a pass with no press clears
// it.
struct MenuState {
    int selection = kStartGame;
    HighlightCycle highlight;
    bool downHeld = false;
    bool upHeld = false;
    bool confirmHeld = true;
};

// Throws when the screen cannot be taken or a font is missing, so the bitmaps are loaded only
// after both checks pass. The fixed text is shown whatever made TakeScreen fail; its own message
// goes along as the detail.
void InitDisplay(App& app) {
    if (const Result<void> taken = app.display.TakeScreen(); !taken) {
        app.platform.ShowStartupError("Zensora", kNoDisplayText, taken.GetError().message);
        throw DisplayUnavailable{};
    }
    if (const std::optional<FontSpec> missing = app.display.MissingFont())
        throw FontUnavailable{*missing};
    app.bitmaps.DecodeMenuBitmapsAhead();
    app.bitmaps.LoadMenuBitmaps(LoadingScreen::Shown);
}

// The bands exclude their edges: y 230 to 269 selects entry 1, while 270 to 279 lies between two
// bands and leaves the selection as it was.
void SelectByCursor(MenuState& state, Point cursor) {
    for (size_t i = 0; i < kMenuEntries.size(); ++i) {
        if (cursor.y > kMenuEntries[i].bandTop && cursor.y < kMenuEntries[i].bandBottom) {
            state.selection = static_cast<int>(i) + 1;
        }
    }
}

// An Escape still held or remembered when the game returns would make the next MenuPass quit;
// polling until it reads as released uses it up.
void WaitForEscapeRelease(App& app) {
    CheckMenuSurfaces(app.display, app.bitmaps, app.music);
    while (Pressed(app.platform, VK_ESCAPE)) {
        app.display.WaitTurn();
        CheckMenuSurfaces(app.display, app.bitmaps, app.music);
    }
}

// Runs the chosen entry; false for "Ende".
bool RunEntry(App& app, int selection) {
    switch (selection) {
        case kStartGame:
            PlayGame(app.display, app.bitmaps, app.effects, app.music, app.random,
                     OrFault(app.options.ForGame()));
            WaitForEscapeRelease(app);
            break;
        case kSettings:
            RunSettingsScreen(app.display, app.bitmaps, app.music, app.options);
            break;
        case kHelp:
            RunHelpScreen(app.display, app.bitmaps, app.music);
            break;
        default:  // "Ende"
            return false;
    }
    app.bitmaps.LoadMenuBitmaps();
    app.tracer.Trace(trace::ScreenShown, trace::Screen::Menu);
    return true;
}

void DrawMenu(App& app, const MenuState& state, Point cursor) {
    Surface& buffer = app.display.MenuBuffer();
    buffer.BltFast(kMenuMargin, kMenuMargin, app.bitmaps.titleBackground, Rect{}, DDBLTFAST_WAIT);
    for (size_t i = 0; i < kMenuEntries.size(); ++i) {
        const bool selected = static_cast<int>(i) + 1 == state.selection;
        buffer.SetForeColor(selected ? state.highlight.color : kWhite);
        buffer.DrawText(kEntryTextX, kMenuEntries[i].y, kMenuEntries[i].text);
    }
    // Drawn last, so the crosshair lies over the text; the colour key leaves out its background.
    buffer.BltFast(cursor.x, cursor.y, app.bitmaps.crosshair, Rect{},
                   DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    CopyMenuToScreen(app.display);
}

// One pass of the menu loop; false when the player quits.
bool MenuPass(App& app, MenuState& state) {
    state.highlight.Step();
    CheckMenuSurfaces(app.display, app.bitmaps, app.music);
    const Point cursor = app.platform.GetCursorPos();
    SelectByCursor(state, cursor);
    // Down from 4 gives 4 % 4 + 1 = 1. The arrows come after SelectByCursor, so with the cursor in
    // a band a step starts from that band's entry.
    StepEdge(app.platform, VK_DOWN, state.downHeld, state.selection,
             [](int s) { return s % kEntryCount + 1; });
    // Up from 1 gives (1 + 4 - 2) % 4 + 1 = 4; adding kEntryCount keeps the remainder from going
    // negative.
    StepEdge(app.platform, VK_UP, state.upHeld, state.selection,
             [](int s) { return (s + kEntryCount - 2) % kEntryCount + 1; });
    if (ConfirmPressed(app.platform)) {
        // Nothing runs until the press is released; a press already taken runs nothing.
        while (ConfirmPressed(app.platform)) app.display.WaitTurn();
        if (!state.confirmHeld) {
            // Set before the entry runs, so a press left over from it is swallowed by the next
            // pass and not taken as a new choice.
            state.confirmHeld = true;
            if (!RunEntry(app, state.selection))
                return false;
        }
    } else {
        state.confirmHeld = false;
    }
    if (Pressed(app.platform, VK_ESCAPE))
        return false;
    DrawMenu(app, state, cursor);
    return true;
}

}  // namespace

// The option tables are filled before any pass, since RunEntry reads them for a game; music starts
// only once InitDisplay has returned without throwing.
void RunMainMenu(App& app) {
    Platform& platform = app.platform;
    platform.GetAsyncKeyState(VK_ESCAPE);  // an earlier Escape press does not count
    app.options.FillOptionTables();
    InitDisplay(app);
    app.music.StartMusic();

    MenuState state;
    app.tracer.Trace(trace::ScreenShown, trace::Screen::Menu);
    while (MenuPass(app, state)) {
    }
    app.display.Release();
    app.music.StopMusic();
}

}  // namespace zensora
