#include "media/keys.h"

#include <algorithm>

namespace zensora {

namespace {

// The table is indexed by GameKey: each row must sit at its own key's place.
constexpr bool TableInKeyOrder() {
    for (std::size_t i = 0; i < kGameKeys.size(); ++i) {
        if (Index(kGameKeys[i].key) != i)
            return false;
    }
    return true;
}
static_assert(TableInKeyOrder(), "kGameKeys must list the keys in the order of GameKey");

template <typename Matches>
std::optional<GameKey> FindKey(Matches matches) {
    const auto* row = std::find_if(kGameKeys.begin(), kGameKeys.end(), matches);
    if (row == kGameKeys.end())
        return std::nullopt;
    return row->key;
}

}  // namespace

std::optional<GameKey> GameKeyFromVk(int vk) {
    return FindKey([vk](const GameKeyInfo& row) { return row.vk == vk; });
}

std::optional<GameKey> GameKeyFromScriptName(std::string_view name) {
    return FindKey([name](const GameKeyInfo& row) { return row.scriptName == name; });
}

}  // namespace zensora
