#pragma once
// One event of the simulator's JSON-lines trace: {"t":..., "ev":"name", fields...}.
#include <cstdint>
#include <string>
#include <string_view>

namespace zensora {

class TraceEvent {
  public:
    explicit TraceEvent(std::string_view name);
    TraceEvent& Add(std::string_view key, std::int64_t value);
    TraceEvent& Add(std::string_view key, int value) { return Add(key, std::int64_t{value}); }
    TraceEvent& Add(std::string_view key, double value);
    TraceEvent& Add(std::string_view key, bool value);
    TraceEvent& Add(std::string_view key, std::string_view value);
    TraceEvent& Add(std::string_view key, const char* value) {
        return Add(key, std::string_view(value));
    }
    // A value that is already JSON (a list, an object).
    TraceEvent& AddJson(std::string_view key, std::string_view json);

    // A float as the shortest text that reads back as the same float.
    static std::string Number(float value);

    const std::string& Name() const { return name_; }
    // The whole line, without the newline.
    std::string ToJson(std::int64_t t) const;

  private:
    std::string name_;
    std::string fields_;
};

// A JSON string literal, quoted and escaped (invalid UTF-8 bytes become U+FFFD).
std::string JsonString(std::string_view text);

}  // namespace zensora
