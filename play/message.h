#pragma once
// The message screen: one line in a grey rounded box drawn straight onto the screen,
// shown until Return, Space, Escape or the left button is pressed.
#include <string_view>

#include "stage/display.h"

namespace zensora {

void ShowMessage(Display& display, std::string_view text);

}  // namespace zensora
