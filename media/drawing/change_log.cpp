#include "media/drawing/change_log.h"

#include <algorithm>

namespace zensora {

namespace {

std::int64_t AreaOf(Rect rect) {
    return static_cast<std::int64_t>(rect.Width()) * rect.Height();
}

// Whether the two share a pixel or an edge, so that one rectangle around both covers
// little that neither did.
bool Touch(Rect a, Rect b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

bool IsEmpty(Rect rect) {
    return rect.Width() <= 0 || rect.Height() <= 0;
}

Rect Union(Rect a, Rect b) {
    if (IsEmpty(a))
        return b;
    if (IsEmpty(b))
        return a;
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

Rect Intersection(Rect a, Rect b) {
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

void RectList::Add(Rect rect) {
    if (IsEmpty(rect))
        return;
    // A text drawn again where it was restored is the same rectangle twice.
    for (Rect& held : rects_) {
        if (&held == rects_.data() + count_)
            break;
        if (Union(held, rect) == held)
            return;
        if (Union(held, rect) == rect) {
            held = rect;
            return;
        }
    }
    if (count_ == kCapacity) {
        rects_[count_ - 1] = Union(rects_[count_ - 1], rect);
        return;
    }
    rects_[count_++] = rect;
}

std::int64_t RectList::Area() const {
    std::int64_t area = 0;
    for (const Rect& rect : *this) area += AreaOf(rect);
    return area;
}

void ChangeLog::RecordApart(Rect rect, std::uint64_t generation) {
    if (IsEmpty(rect))
        return;
    // A line's pen steps and a box's rows come one after another, each touching the last.
    if (count_ > 0) {
        Entry& last = At(count_ - 1);
        if (last.generation > markedAt_ && Touch(last.rect, rect)) {
            const Rect joined = Union(last.rect, rect);
            if (AreaOf(joined) <= AreaOf(last.rect) + 2 * AreaOf(rect)) {
                last = Entry{joined, generation};
                return;
            }
        }
    }
    if (count_ == kCapacity)
        MakeRoom();
    At(count_++) = Entry{rect, generation};
}

void ChangeLog::MakeRoom() {
    // Whoever took a mark asks for all the changes after it at once, so those after the
    // last mark can become one rectangle without counting as newer for anyone. That is
    // done when they fill half the list (a play frame's many sprites; the later ones then
    // mostly land inside it); a few (a menu pass's texts) stay apart.
    std::size_t unmarked = count_;
    while (unmarked > 0 && At(unmarked - 1).generation > markedAt_) --unmarked;
    if (count_ - unmarked >= kCapacity / 2) {
        Entry& joined = At(unmarked);
        for (std::size_t age = unmarked + 1; age < count_; ++age)
            joined = Entry{Union(joined.rect, At(age).rect), At(age).generation};
        count_ = unmarked + 1;
        return;
    }
    // The oldest two become one: it ends where the second did.
    At(1).rect = Union(At(0).rect, At(1).rect);
    first_ = (first_ + 1) % kCapacity;
    --count_;
}

RectList ChangeLog::Since(std::uint64_t generation) const {
    RectList changed;
    // Entries are in order of their generations: the newer ones are at the end.
    std::size_t oldest = count_;
    while (oldest > 0 && At(oldest - 1).generation > generation) --oldest;
    for (std::size_t age = oldest; age < count_; ++age) changed.Add(At(age).rect);
    return changed;
}

PixelIdentity::Token PixelIdentity::Get() const {
    if (!token_)
        token_ = std::make_shared<const char>();
    return token_;
}

bool PixelIdentity::Is(const Token& token) const {
    return token_ && !token.owner_before(token_) && !token_.owner_before(token);
}

}  // namespace zensora
