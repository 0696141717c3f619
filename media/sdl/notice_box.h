#pragma once
// A short notice of the backend's own ("Musik 70 %", where a screenshot went), drawn as a
// small box like play's "Pause" box over the picture the game composed. The game's own
// picture is never touched: the box goes onto a copy on its way to the window.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "media/drawing/rect.h"
#include "media/drawing/surface.h"
#include "media/drawing/text_renderer.h"

namespace zensora {

// The box as it lands on the 640 x 480 picture: its pixels, keyed where the picture shows
// through (around the round corners), and where its top-left corner goes.
struct NoticeImage {
    Surface box;
    Point at;
};

// The box for `text`, one line per '\n'-separated part, centred near the top of the
// picture, where it hides neither the pupil nor the "Pause" box; as wide as its longest line
// needs, at most the picture's width less a margin (longer lines are cut).
NoticeImage MakeNoticeImage(std::string_view text, TextRenderer& fonts);

// The line as it is when it is at most `width` pixels wide in the box's font; else with
// whole characters dropped from its middle and "…" in their place until it is.
std::string FitNoticeLine(TextRenderer& fonts, const std::string& line, int width);

// Copies `picture` (kScreenWidth x kScreenHeight) into `out` with the box over it; where
// `out` was composed from `picture` before, only what changed on either since.
void ComposeNotice(const Surface& picture, const NoticeImage& notice, Surface& out);

// The notice being shown and until when; a newer one replaces an older one.
class NoticeShown {
  public:
    using Clock = std::chrono::steady_clock;

    void Show(NoticeImage image, Clock::time_point until);
    // Drops the notice once its time is over; true when it was dropped now.
    bool ExpireAt(Clock::time_point now);
    const NoticeImage* Current() const { return current_ ? &*current_ : nullptr; }

  private:
    std::optional<NoticeImage> current_;
    Clock::time_point until_{};
};

}  // namespace zensora
