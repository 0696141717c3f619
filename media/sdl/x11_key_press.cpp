/*
 * Reads Alt from the raw X11 key press that SDL wraps in a system event.
 */
#include "media/sdl/x11_key_press.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace zensora {

std::optional<bool> AltAtX11KeyPress(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr)
        return std::nullopt;
    const SDL_SysWMmsg& message = *event.syswm.msg;
    // The message is a union, so the subsystem is checked before its X11 member is read.
    if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != KeyPress)
        return std::nullopt;
    return (message.msg.x11.event.xkey.state & Mod1Mask) != 0;
}

}  // namespace zensora
