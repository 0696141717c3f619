#pragma once
// Where a picture was written, so that whoever copies or shows it can redo only those
// parts: a short list of rectangles, each with the count of changes that ended in it.
// The list stays short by joining: a rectangle that touches the newest one grows it (unless
// someone took note of the changes since that one began), and when the list is full those
// after the last mark become one, or else its two oldest do. Rectangles only ever grow, so
// every written pixel stays inside one.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "media/drawing/rect.h"

namespace zensora {

// A few rectangles, in the order they were added.
class RectList {
  public:
    static constexpr std::size_t kCapacity = 32;

    // Adds `rect` unless it is empty or inside one held (one inside it is replaced by it); a
    // full list joins it to its last rectangle.
    void Add(Rect rect);
    const Rect* begin() const { return rects_.data(); }
    const Rect* end() const { return rects_.data() + count_; }
    std::size_t Size() const { return count_; }
    bool Empty() const { return count_ == 0; }
    // The pixels covered, overlaps counted more than once.
    std::int64_t Area() const;

  private:
    std::array<Rect, kCapacity> rects_{};
    std::size_t count_ = 0;
};

// The smallest rectangle holding both; an empty one adds nothing.
Rect Union(Rect a, Rect b);
// Where both overlap; empty (width or height <= 0) when they do not.
Rect Intersection(Rect a, Rect b);
bool IsEmpty(Rect rect);

class ChangeLog {
  public:
    static constexpr std::size_t kCapacity = 32;

    // The pixels of `rect` were written by change number `generation`, which is never
    // smaller than the last one recorded.
    void Record(Rect rect, std::uint64_t generation) {
        // Most often inside the newest rectangle (sprites over the play floor drawn whole).
        if (count_ > 0) {
            Entry& last = At(count_ - 1);
            if (last.generation > markedAt_ && Contains(last.rect, rect)) {
                last.generation = generation;
                return;
            }
        }
        RecordApart(rect, generation);
    }
    // Rectangles holding every pixel written by the changes after `generation`.
    RectList Since(std::uint64_t generation) const;
    // Someone will ask for the changes after `generation`: later ones are not joined to
    // earlier ones, which would make the earlier ones count as new.
    void NoteMark(std::uint64_t generation) const { markedAt_ = std::max(markedAt_, generation); }

  private:
    struct Entry {
        Rect rect;
        std::uint64_t generation;
    };
    // The entry `age` places after the oldest; the entries go round the array.
    Entry& At(std::size_t age) { return entries_[(first_ + age) % kCapacity]; }
    const Entry& At(std::size_t age) const { return entries_[(first_ + age) % kCapacity]; }
    static bool Contains(Rect outer, Rect inner) {
        return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
               inner.bottom <= outer.bottom;
    }
    void RecordApart(Rect rect, std::uint64_t generation);
    // Joins entries so that one more fits.
    void MakeRoom();

    std::array<Entry, kCapacity> entries_{};
    std::size_t first_ = 0;
    std::size_t count_ = 0;
    mutable std::uint64_t markedAt_ = 0;
};

// Tells one picture's pixels from another's for marks taken of them: made when first
// asked for, handed on by a move (the pixels go along), never shared by a copy.
class PixelIdentity {
  public:
    using Token = std::weak_ptr<const char>;

    PixelIdentity() = default;
    PixelIdentity(const PixelIdentity&) {}
    PixelIdentity& operator=(const PixelIdentity& other) {
        // Copied pixels are another picture's; the same pixels stay what they were.
        if (this != &other)
            token_.reset();
        return *this;
    }
    PixelIdentity(PixelIdentity&&) = default;
    PixelIdentity& operator=(PixelIdentity&&) = default;
    ~PixelIdentity() = default;

    Token Get() const;
    // Whether `token` came from this identity. A token outlives what it came from, so no
    // later identity is ever taken for an earlier one.
    bool Is(const Token& token) const;

  private:
    mutable std::shared_ptr<const char> token_;
};

}  // namespace zensora
