#include "play/safe_nr.h"

namespace zensora {

namespace {
// A key taken from where the holder lives, so the same value looks different from
// one holder and one run to the next.
std::uint32_t KeyFor(const void* holder) {
    auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(holder));
    bits = (bits ^ (bits >> 33)) * 0xFF51AFD7ED558CCDull;
    return static_cast<std::uint32_t>(bits ^ (bits >> 29)) | 1u;
}
}  // namespace

SafeNr::SafeNr() : key_(KeyFor(this)), masked_(key_), seal_(Seal(key_)) {}

std::uint32_t SafeNr::Seal(std::uint32_t masked) const {
    std::uint32_t h = masked * 0x9E3779B1u ^ key_;
    h ^= h >> 15;
    return h * 0x85EBCA77u;
}

std::int32_t SafeNr::Value() const {
    if (Seal(masked_) != seal_ && CheatAlarm)
        CheatAlarm();
    return static_cast<std::int32_t>(masked_ ^ key_);
}

void SafeNr::SetValue(std::int32_t value) {
    masked_ = static_cast<std::uint32_t>(value) ^ key_;
    seal_ = Seal(masked_);
}

}  // namespace zensora
