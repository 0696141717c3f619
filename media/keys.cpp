/*
 * Turns virtual key codes and script names into game keys by searching the one table in
 * media/keys.h.
 */
#include "media/keys.h"

#include "base/enum_table.h"

namespace zensora {

// Info() indexes the table by enum value, so a row out of place would describe another key.
static_assert(InEnumOrder(kGameKeys, &GameKeyInfo::key),
              "kGameKeys must list the keys in the order of GameKey");

std::optional<GameKey> GameKeyFromVk(int vk) {
    return FindInTable(kGameKeys, &GameKeyInfo::key,
                       [vk](const GameKeyInfo& row) { return row.vk == vk; });
}

std::optional<GameKey> GameKeyFromScriptName(std::string_view name) {
    return FindInTable(kGameKeys, &GameKeyInfo::key,
                       [name](const GameKeyInfo& row) { return row.scriptName == name; });
}

}  // namespace zensora
