/*
 * Decides where session recordings live, how they are named and which earlier ones give way to a
 * new one, without touching a file itself. SessionFileName builds a name from the start in UTC and
 * an optional clash number; SessionOrderOf reads that form back and gives nothing for other names.
 * PlanPruning sorts by that order, so writer and reader must keep to one format.
 */
#include "shell/session_names.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <ctime>

namespace zensora {
namespace {

constexpr std::string_view kSuffix = ".zrec";
constexpr std::string_view kFolderName = "zensora";
// The start as SessionFileName writes it: '9' for a digit, every other character as it is.
constexpr std::string_view kStartPattern = "9999-99-99T99-99-99.999Z";
constexpr int kMillisecondsPerSecond = 1000;
constexpr int kFirstYear = 1900;

bool MatchesStartPattern(std::string_view start) {
    if (start.size() != kStartPattern.size())
        return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        // The cast is needed because isdigit is undefined for a negative char.
        const bool digit = std::isdigit(static_cast<unsigned char>(start[i])) != 0;
        if (kStartPattern[i] == '9' ? !digit : start[i] != kStartPattern[i])
            return false;
    }
    return true;
}

// A clash number in its one plain form: no sign, no leading zero, not 0.
std::optional<int> ClashOf(std::string_view text) {
    if (text.empty() || text[0] == '0')
        return std::nullopt;
    if (!std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }))
        return std::nullopt;
    int clash = 0;
    // Digits alone can still overflow an int; from_chars then gives an error code and the text is
    // refused.
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), clash);
    if (code != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return clash;
}

}  // namespace

std::optional<std::filesystem::path> SessionFolderFrom(const char* stateHome, const char* home) {
    // A relative or empty `stateHome` is passed over and `home` is tried; "/data" gives
    // "/data/zensora".
    if (stateHome && std::filesystem::path(stateHome).is_absolute())
        return std::filesystem::path(stateHome) / kFolderName;
    if (home && *home)
        return std::filesystem::path(home) / ".local" / "state" / kFolderName;
    return std::nullopt;
}

std::string SessionFileName(std::chrono::system_clock::time_point start, int clash) {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<milliseconds>(start.time_since_epoch());
    // floor, not a truncating cast, keeps the milliseconds within 0 to 999 before the epoch too:
    // -1 ms becomes second -1 and 999 ms.
    const auto wholeSeconds = floor<seconds>(sinceEpoch);
    const std::time_t seconds = wholeSeconds.count();
    const auto millis = static_cast<int>((sinceEpoch - wholeSeconds).count());
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d-%02d-%02d.%03dZ",
                  utc.tm_year + kFirstYear, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min,
                  utc.tm_sec, millis % kMillisecondsPerSecond);
    std::string name = text;
    if (clash > 0) {
        name += '-';
        name += std::to_string(clash);
    }
    name += kSuffix;
    return name;
}

std::optional<SessionOrder> SessionOrderOf(std::string_view fileName) {
    // At least 24 + 5 = 29 characters, so the start and the suffix cannot overlap and both cuts
    // below stay in range.
    if (fileName.size() < kStartPattern.size() + kSuffix.size() || !fileName.ends_with(kSuffix))
        return std::nullopt;
    const std::string_view start = fileName.substr(0, kStartPattern.size());
    if (!MatchesStartPattern(start))
        return std::nullopt;
    std::string_view rest = fileName.substr(start.size());
    rest.remove_suffix(kSuffix.size());
    if (rest.empty())
        return SessionOrder{std::string(start), 0};
    if (rest[0] != '-')
        return std::nullopt;
    // SessionFileName writes no number for clash 0, so "-0" is refused here, as are a bare "-" and
    // "-02"; each session has one spelling.
    const std::optional<int> clash = ClashOf(rest.substr(1));
    if (!clash)
        return std::nullopt;
    return SessionOrder{std::string(start), *clash};
}

Pruning PlanPruning(std::vector<KeptSession> earlier) {
    // Newest first: the ones kept are the first that fit.
    std::sort(earlier.begin(), earlier.end(), [](const KeptSession& a, const KeptSession& b) {
        // A name that does not parse gives nullopt, which is less than any order, so it sorts as
        // the oldest.
        return SessionOrderOf(b.name) < SessionOrderOf(a.name);
    });
    // The new session takes one place and up to kSessionFileCap bytes; the earlier ones share what
    // is left.
    const std::size_t earlierKept = kKeptSessions - 1;
    const std::uint64_t earlierBudget = kSessionsBudget - kSessionFileCap;
    // Sessions in use stay whatever their age, so they take their room first.
    std::size_t count = 0;
    std::uint64_t total = 0;
    for (const KeptSession& session : earlier) {
        if (!session.inUse)
            continue;
        ++count;
        total += session.size;
    }
    // Oldest first: once one does not fit, every older one goes too.
    bool full = false;
    Pruning plan;
    for (const KeptSession& session : earlier) {
        if (session.inUse)
            continue;
        // With an earlier budget of 80 and 70 taken, a session of 20 does not fit; an older one of
        // 5 would, but `full` stays set and it goes as well.
        full = full || count >= earlierKept || total + session.size > earlierBudget;
        if (full) {
            plan.remove.push_back(session.name);
            continue;
        }
        ++count;
        total += session.size;
    }
    std::reverse(plan.remove.begin(), plan.remove.end());
    // Sessions in use can exceed the earlier share. With a budget of 100 and a cap of 20, a total
    // of 90 leaves a new cap of 10; 100 or more gives 0, which also keeps the unsigned subtraction
    // from wrapping.
    plan.newCap = total >= kSessionsBudget ? 0 : std::min(kSessionFileCap, kSessionsBudget - total);
    return plan;
}

}  // namespace zensora
