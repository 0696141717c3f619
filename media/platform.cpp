#include "media/platform.h"

namespace zensora {

void Platform::ThrowIfQuit() const {
    if (quitRequested_)
        throw QuitProgram{};
}

void Platform::Present(const Surface& primary) {
    DoPresent(primary);
    ThrowIfQuit();
}

void Platform::PresentStep(const Surface& primary) {
    DoPresentStep(primary);
    ThrowIfQuit();
}

void Platform::ProcessMessages() {
    DoProcessMessages();
    ThrowIfQuit();
}

void Platform::Idle(int ms) {
    DoIdle(ms);
    ThrowIfQuit();
}

std::uint16_t Platform::GetAsyncKeyState(int vk) {
    const std::uint16_t state = DoGetAsyncKeyState(vk);
    ThrowIfQuit();
    return state;
}

Point Platform::GetCursorPos() {
    const Point p = DoGetCursorPos();
    ThrowIfQuit();
    return p;
}

}  // namespace zensora
