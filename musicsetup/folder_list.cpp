/*
 * Builds the folder rows from the file system: first the parts of the path, then the current
 * folder's subfolders, one level deeper. The constructor and SetPath both bring the folder into
 * its normal spelling first, so equal folders compare equal as paths.
 */
#include "musicsetup/folder_list.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace zensora {
namespace {

namespace fs = std::filesystem;

std::vector<FolderRow> PathRows(const fs::path& folder) {
    std::vector<FolderRow> rows;
    fs::path soFar;
    for (const auto& part : folder) {
        soFar /= part;
        // The depth is the count of rows so far: /home/anna gives "/" at 0, "home" at 1 and "anna"
        // at 2.
        rows.push_back({soFar, part.string(), static_cast<int>(rows.size()), true});
    }
    return rows;
}

bool ComesBefore(const std::string& a, const std::string& b) {
    const auto lower = [](unsigned char c) { return std::tolower(c); };
    const bool less = std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [&](unsigned char x, unsigned char y) { return lower(x) < lower(y); });
    const bool greater = std::lexicographical_compare(
        b.begin(), b.end(), a.begin(), a.end(),
        [&](unsigned char x, unsigned char y) { return lower(x) < lower(y); });
    // Names that differ only in case fall back to byte order, "Musik" before "musik", so the order
    // is the same on each listing.
    return less || (!greater && a < b);
}

// The visible subfolders' names, sorted; none when the folder cannot be listed.
std::optional<std::vector<std::string>> Subfolders(const fs::path& folder) {
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error)
        return std::nullopt;
    std::vector<std::string> names;
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        if (error)
            return std::nullopt;
        const std::string name = entries->path().filename().string();
        std::error_code kindError;
        // A link to a folder counts as a folder; an entry whose kind cannot be read is left out.
        if (name.starts_with(".") || !entries->is_directory(kindError))
            continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end(), ComesBefore);
    return names;
}

}  // namespace

std::optional<fs::path> NormalFolder(const fs::path& folder) {
    if (!folder.is_absolute())
        return std::nullopt;
    fs::path normal = folder.lexically_normal();
    // "/home/anna/" ends in an empty file name, which parent_path() removes; "/" has no relative
    // part and is kept.
    if (normal.has_relative_path() && !normal.has_filename())
        normal = normal.parent_path();
    return normal;
}

FolderList::FolderList(const fs::path& start) {
    if (SetPath(start))
        return;
    // A start folder that cannot be listed still shows the rows of its path, without subfolders. A
    // relative one becomes "/", so there is at least one row and currentRow_ is valid.
    path_ = NormalFolder(start).value_or("/");
    rows_ = PathRows(path_);
    currentRow_ = rows_.size() - 1;
}

bool FolderList::SetPath(const fs::path& folder) {
    const auto normal = NormalFolder(folder);
    if (!normal)
        return false;
    // Listed before any member is touched, so a failure leaves the old rows whole.
    const auto names = Subfolders(*normal);
    if (!names)
        return false;
    path_ = *normal;
    rows_ = PathRows(path_);
    currentRow_ = rows_.size() - 1;
    const int depth = static_cast<int>(rows_.size());
    for (const auto& name : *names) rows_.push_back({path_ / name, name, depth, false});
    return true;
}

}  // namespace zensora
