#include "play/message.h"

#include <array>

#include "media/keys.h"
#include "media/trace_events.h"

namespace zensora {

namespace {

constexpr std::array<int, 4> kAcknowledgeKeys{VK_RETURN, VK_LBUTTON, VK_ESCAPE, VK_SPACE};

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
    primary.SetFont(FontSpec{"Arial", 20, true});
    primary.SetForeColor(RGB(255, 255, 255));
    primary.SetFillColor(RGB(128, 128, 128));
    primary.DrawRoundedBox(50, 50, 590, 430, 50, 50);
    primary.DrawText(250, 60, "Zensora");
    primary.DrawText(70, 160, text);
    if (platform.Tracing())
        platform.Trace(trace::Message(text));

    while ((ReadAcknowledgeKeys(platform) & kKeyDownNow) == 0) display.WaitTurn();
}

}  // namespace zensora
