#pragma once
// The policy of the session recordings the game keeps in its state folder, apart from the
// files themselves: where the folder is, how a session's file is named, and which earlier
// recordings a new session lets go so that the folder stays small.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zensora {

// The newest sessions kept, the new one included.
inline constexpr std::size_t kKeptSessions = 10;
// All kept sessions together, the new one at its cap included.
inline constexpr std::uint64_t kSessionsBudget = std::uint64_t{100} << 20;
// One session at most: hours of play, and well inside what a replay reads.
inline constexpr std::uint64_t kSessionFileCap = std::uint64_t{32} << 20;

// $XDG_STATE_HOME/zensora, or $HOME/.local/state/zensora when XDG_STATE_HOME is unset, empty
// or relative (the XDG base-directory rules ignore a relative one). Nothing without either.
std::optional<std::filesystem::path> SessionFolderFrom(const char* stateHome, const char* home);

// A session's file, named by its start in UTC to the millisecond, so that names sort as the
// sessions began: "2027-01-03T13-45-12.345Z.zrec". `clash` 0 is the plain name; a name
// already taken is tried again with clash 1, 2, ... as "...345Z-1.zrec".
std::string SessionFileName(std::chrono::system_clock::time_point start, int clash);

// Where a session's file sorts among the others: by start, then by clash.
struct SessionOrder {
    std::string start;  // the name up to and with the 'Z'
    int clash = 0;
    auto operator<=>(const SessionOrder&) const = default;
};

// The order of a name SessionFileName gives; nothing for any other name, which is never a
// session of ours.
std::optional<SessionOrder> SessionOrderOf(std::string_view fileName);

// An earlier session's file as the folder holds it.
struct KeptSession {
    std::string name;
    std::uint64_t size = 0;
    bool inUse = false;  // another running game still writes it: never removed
};

struct Pruning {
    std::vector<std::string> remove;  // oldest first
    std::uint64_t newCap = 0;         // what the new session may write
};

// Which of the earlier sessions go, oldest first, so that with the new one at most
// kKeptSessions are kept in at most kSessionsBudget; and the new session's cap in what is
// left. Sessions in use stay, and count.
Pruning PlanPruning(std::vector<KeptSession> earlier);

}  // namespace zensora
