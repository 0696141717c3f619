#include "media/sdl/notice_box.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/color.h"
#include "media/drawing/screen.h"

namespace zensora {

namespace {

// The look of play's "Pause" box: grey, a white outline and white bold text, round corners.
constexpr int kCornerSize = 50;
constexpr int kMinWidth = 200;
constexpr int kPaddingX = 40;
constexpr int kPaddingY = 25;
// Below the status line, above the middle where the "Pause" box stands.
constexpr int kTop = 48;
constexpr int kScreenMargin = 10;
constexpr int kMaxWidth = kScreenWidth - 2 * kScreenMargin;
constexpr int kFallbackLineHeight = 24;
// Its lines are as high as the tallest letters and the deepest descenders need.
constexpr std::string_view kTallestLine = "\xC3\x84gjy|";  // "Ägjy|"
// Pixels of this value around the corners let the picture show through; the box itself
// is grey and white and the text blends between the two.
constexpr std::uint32_t kSeeThrough = 0x00FF00FF;
constexpr std::string_view kCut = "\xE2\x80\xA6";  // "…"

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    for (;;) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return lines;
        text.remove_prefix(end + 1);
    }
}

int WidthOf(TextRenderer& fonts, std::string_view line) {
    const std::shared_ptr<const TextCoverage> coverage = fonts.Render(kMenuFont, line);
    return coverage ? coverage->width : 0;
}

bool ContinuesCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Where the character that starts at or before `at` starts.
std::size_t CharacterStart(std::string_view text, std::size_t at) {
    while (at > 0 && at < text.size() && ContinuesCharacter(text[at])) --at;
    return at;
}

}  // namespace

std::string FitNoticeLine(TextRenderer& fonts, const std::string& line, int width) {
    if (WidthOf(fonts, line) <= width)
        return line;
    const std::size_t half = CharacterStart(line, line.size() / 2);
    std::string head = line.substr(0, half);
    std::string tail = line.substr(half);
    while (!head.empty() || !tail.empty()) {
        if (head.size() >= tail.size()) {
            head.erase(CharacterStart(head, head.size() - 1));
        } else {
            std::size_t next = 1;
            while (next < tail.size() && ContinuesCharacter(tail[next])) ++next;
            tail.erase(0, next);
        }
        std::string fitted = head;
        fitted += kCut;
        fitted += tail;
        if (WidthOf(fonts, fitted) <= width)
            return fitted;
    }
    return std::string(kCut);
}

NoticeImage MakeNoticeImage(std::string_view text, TextRenderer& fonts) {
    constexpr int kTextRoom = kMaxWidth - 2 * kPaddingX;
    std::vector<std::string> lines = SplitLines(text);
    const auto tallest = fonts.Render(kMenuFont, kTallestLine);
    const int lineHeight = tallest ? tallest->height : kFallbackLineHeight;
    int widest = 0;
    for (std::string& line : lines) {
        line = FitNoticeLine(fonts, line, kTextRoom);
        widest = std::max(widest, WidthOf(fonts, line));
    }
    const int width = std::clamp(widest + 2 * kPaddingX, kMinWidth, kMaxWidth);
    const int height = 2 * kPaddingY + static_cast<int>(lines.size()) * lineHeight;

    NoticeImage notice{Surface(width, height), Point{(kScreenWidth - width) / 2, kTop}};
    Surface& box = notice.box;
    box.BltColorFill(Rect{}, kSeeThrough);
    box.SetColorKey(kSeeThrough);
    box.SetFont(kMenuFont);
    box.SetForeColor(kWhite);
    box.SetFillColor(kGrey);
    box.DrawRoundedBox(0, 0, width, height, kCornerSize, kCornerSize);
    int y = kPaddingY;
    for (const std::string& line : lines) {
        box.DrawText((width - WidthOf(fonts, line)) / 2, y, line, fonts);
        y += lineHeight;
    }
    return notice;
}

void ComposeNotice(const Surface& picture, const NoticeImage& notice, Surface& out) {
    if (out.Width() != picture.Width() || out.Height() != picture.Height())
        out = Surface(picture.Width(), picture.Height());
    // Copies only what changed since the last compose into `out`.
    out.BltFast(0, 0, picture, Rect{}, DDBLTFAST_WAIT);
    out.BltFast(notice.at.x, notice.at.y, notice.box, Rect{}, DDBLTFAST_SRCCOLORKEY);
}

void NoticeShown::Show(NoticeImage image, Clock::time_point until) {
    current_ = std::move(image);
    until_ = until;
}

bool NoticeShown::ExpireAt(Clock::time_point now) {
    if (!current_ || now < until_)
        return false;
    current_.reset();
    return true;
}

}  // namespace zensora
