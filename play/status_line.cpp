/*
 * Draws the pencils left and the average into the play buffer, reusing stored pixels while the
 * content stays equal. On a mismatch the band is composed in the buffer itself, then captured from
 * there into band_ if both texts fit. kept_ decides which path runs, so it is filled only once
 * band_ holds the matching pixels.
 */
#include "play/status_line.h"

#include "media/drawing/screen.h"
#include "media/drawing/text_renderer.h"

namespace zensora {

namespace {

constexpr int kBandHeight = 32;  // the grey band along the top of the field
constexpr Rect kBand{0, 0, kScreenWidth, kBandHeight};
constexpr std::uint32_t kBandGrey = PixelOf(kGrey);
constexpr Point kPencilIcon{0, 2};
constexpr Point kPencilsText{5, 0};
constexpr Point kAverageText{352, 0};

bool InsideBand(Point at, const TextCoverage* coverage) {
    if (coverage == nullptr)
        return true;  // nothing is drawn
    // The right and bottom edges are exclusive: from y 0, a text 32 rows high fits and one of 33
    // does not.
    return at.x >= kBand.left && at.y >= kBand.top && at.x + coverage->width <= kBand.right &&
           at.y + coverage->height <= kBand.bottom;
}

}  // namespace

void StatusLine::Draw(Surface& buffer, const Surface& pencil, const FontSpec& font, int pencilsLeft,
                      const std::string& averageText) {
    buffer.SetFont(font);
    // The colour comes from the buffer, so the caller must set it before Draw.
    Content content{" x " + std::to_string(pencilsLeft), "Ø " + averageText, buffer.ForeColor(),
                    font};
    if (kept_ && *kept_ == content) {
        buffer.BltFast(kBand.left, kBand.top, band_, Rect{}, DDBLTFAST_WAIT);
        return;
    }
    Compose(buffer, pencil, content);
    // Cleared before the fit test, so that its early return leaves no stale record and the next
    // call composes again.
    kept_.reset();
    if (!TextsInsideBand(buffer, content))
        return;
    // The band's size is constant, so a surface made here serves later captures.
    if (band_.Width() != kBand.Width() || band_.Height() != kBand.Height())
        band_ = Surface(kBand.Width(), kBand.Height());
    band_.BltFast(0, 0, buffer, kBand, DDBLTFAST_WAIT);
    kept_ = std::move(content);
}

void StatusLine::Compose(Surface& buffer, const Surface& pencil, const Content& content) const {
    buffer.BltColorFill(kBand, kBandGrey);
    buffer.BltFast(kPencilIcon.x, kPencilIcon.y, pencil, Rect{},
                   DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
    buffer.DrawText(kPencilsText.x, kPencilsText.y, content.pencils);
    buffer.DrawText(kAverageText.x, kAverageText.y, content.average);
}

bool StatusLine::TextsInsideBand(const Surface& buffer, const Content& content) {
    TextRenderer* text = buffer.TextService();
    if (text == nullptr)
        return true;
    return InsideBand(kPencilsText, text->Render(content.font, content.pencils).get()) &&
           InsideBand(kAverageText, text->Render(content.font, content.average).get());
}

}  // namespace zensora
