#include "play/message.h"

#include <array>

#include "media/input/keys.h"
#include "media/trace/trace_events.h"

namespace zensora {

namespace {

constexpr std::array<int, 4> kAcknowledgeKeys{VK_RETURN, VK_LBUTTON, VK_ESCAPE, VK_SPACE};

// The box in the middle of the screen, with round corners, its title and its one line.
constexpr Rect kMessageBox{50, 50, 590, 430};
constexpr int kCornerSize = 50;
constexpr Point kTitleAt{250, 60};
constexpr Point kTextAt{70, 160};

// Reads all four inputs in order and merges their states.
unsigned ReadAcknowledgeKeys(Platform& platform) {
    unsigned merged = 0;
    for (const int vk : kAcknowledgeKeys) merged |= platform.GetAsyncKeyState(vk);
    return merged;
}

}  // namespace

void ShowMessage(Display& display, std::string_view text) {
    Platform& platform = display.platform();
    // A key still held from play cannot acknowledge the message.
    while (ReadAcknowledgeKeys(platform) != 0) display.WaitTurn();

    Surface& primary = display.Primary();
    primary.SetFont(kMenuFont);
    primary.SetForeColor(kWhite);
    primary.SetFillColor(kGrey);
    primary.DrawRoundedBox(kMessageBox.left, kMessageBox.top, kMessageBox.right, kMessageBox.bottom,
                           kCornerSize, kCornerSize);
    primary.DrawText(kTitleAt.x, kTitleAt.y, "Zensora");
    primary.DrawText(kTextAt.x, kTextAt.y, text);
    display.tracer().Trace(trace::Message, text);

    while ((ReadAcknowledgeKeys(platform) & kKeyDownNow) == 0) display.WaitTurn();
}

}  // namespace zensora
