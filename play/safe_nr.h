#pragma once
// A whole number kept in a tamper-evident form: a read that finds the stored form
// changed from outside (a memory editor) raises CheatAlarm, then still answers.
#include <cstdint>
#include <functional>

namespace zensora {

class SafeNr {
    // The stored form comes first in the object: a memory editor (or a test) finds it there.
    std::uint32_t key_;
    std::uint32_t masked_;
    std::uint32_t seal_;

  public:
    SafeNr();

    std::int32_t Value() const;
    void SetValue(std::int32_t value);

    // Raised on a read that finds the stored form changed. The name is the design's own,
    // and so is that nothing in the game sets a handler: the alarm changes nothing.
    std::function<void()> CheatAlarm;

  private:
    std::uint32_t Seal(std::uint32_t masked) const;
};

}  // namespace zensora
