/*
 * Answers which viewer action a key stands for and builds the help lines, both from the one table
 * kViewerKeys, so what a key does and what the help says of it come from the same row.
 */
#include "media/input/viewer_keys.h"

#include <algorithm>
#include <cstddef>

#include "base/enum_table.h"

namespace zensora {

static_assert(InEnumOrder(kViewerKeys, &ViewerKey::action));

namespace {
constexpr std::size_t kKeyIndent = 2;
constexpr std::size_t kKeyGap = 2;
}  // namespace

std::optional<ViewerAction> ViewerActionOfUsage(int usage) {
    return FindInTable(kViewerKeys, &ViewerKey::action,
                       [usage](const ViewerKey& key) { return key.usage == usage; });
}

std::string ViewerKeysHelp() {
    // The longest name sets the column: "Page Down" has 9 characters, so "Space" is followed by 9
    // - 5 + 2 = 6 blanks.
    std::size_t width = 0;
    for (const ViewerKey& key : kViewerKeys) width = std::max(width, key.name.size());
    std::string text = "\nkeys while watching a recording (--replay):\n";
    for (const ViewerKey& key : kViewerKeys) {
        text.append(kKeyIndent, ' ');
        text.append(key.name);
        text.append(width - key.name.size() + kKeyGap, ' ');
        text.append(key.help);
        text.push_back('\n');
    }
    text.append("  the sound keys, F11, Alt+Enter and F12 act as in play and store nothing\n");
    return text;
}

}  // namespace zensora
