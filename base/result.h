#pragma once
// The one way library code reports a failure it does not handle itself: a function that
// can fail returns Result<T>, which holds either the value or the Error that says what
// failed and why. Result<void> is success or an Error.
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace zensora {

// What failed and why, as one line a program can print after its own name.
struct Error {
    std::string message;
    bool operator==(const Error&) const = default;
};

template <typename T>
class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    explicit operator bool() const { return state_.index() == 0; }
    const T& Value() const& { return std::get<0>(state_); }
    T& Value() & { return std::get<0>(state_); }
    T&& Value() && { return std::get<0>(std::move(state_)); }
    const Error& GetError() const { return std::get<1>(state_); }

  private:
    std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Error error) : error_(std::move(error)) {}

    explicit operator bool() const { return !error_; }
    const Error& GetError() const { return *error_; }

  private:
    std::optional<Error> error_;
};

inline Result<void> Success() {
    return {};
}

}  // namespace zensora
