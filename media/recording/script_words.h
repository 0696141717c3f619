#pragma once
// The words of one line of the script form: blank-separated, '#' starting a comment.
#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

namespace zensora {

// The line's words, its comment left out.
std::vector<std::string_view> ScriptWords(std::string_view line);

// A whole word as a number; none when any of it is not.
template <typename Int>
std::optional<Int> ParseInt(std::string_view word) {
    Int value{};
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc{} || ptr != end)
        return std::nullopt;
    return value;
}

// Calls `line(number, text)` for each line of `text`, counting from 1.
template <typename PerLine>
void ForEachLine(std::string_view text, PerLine line) {
    int number = 0;
    while (!text.empty()) {
        ++number;
        const size_t end = text.find('\n');
        const std::string_view one = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line(number, one))
            return;
    }
}

}  // namespace zensora
