#pragma once
// The picture the player sees and the larger buffer the menus are composed in. That
// buffer's margin lets sprites overhang the visible part without being clipped.
#include "media/drawing/rect.h"

namespace zensora {

// The picture: every screen shows exactly this many pixels.
inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr Rect kScreenRect{0, 0, kScreenWidth, kScreenHeight};

// The menu buffer: the picture with a 16-pixel margin all round.
inline constexpr int kMenuMargin = 16;
inline constexpr int kMenuBufferWidth = kScreenWidth + 2 * kMenuMargin;
inline constexpr int kMenuBufferHeight = kScreenHeight + 2 * kMenuMargin;
// The part of the menu buffer the screen shows.
inline constexpr Rect kMenuVisibleRect{kMenuMargin, kMenuMargin, kMenuMargin + kScreenWidth,
                                       kMenuMargin + kScreenHeight};

}  // namespace zensora
