#pragma once
// Tables that list each value of an enum once, in the enum's order, so that a value's
// number is its row: the order is checked at compile time, and rows are found by a field.
#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

namespace zensora {

// True when row i holds the enum value numbered i, for every row.
template <typename Row, std::size_t N, typename Enum>
constexpr bool InEnumOrder(const std::array<Row, N>& table, Enum Row::*value) {
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(table[i].*value) != i)
            return false;
    }
    return true;
}

// The enum value of the first row that `matches`; none when no row does.
template <typename Row, std::size_t N, typename Enum, typename Matches>
std::optional<Enum> FindInTable(const std::array<Row, N>& table, Enum Row::*value,
                                Matches matches) {
    const auto row = std::find_if(table.begin(), table.end(), matches);
    if (row == table.end())
        return std::nullopt;
    return (*row).*value;
}

}  // namespace zensora
