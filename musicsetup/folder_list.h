#pragma once
// The folder list: the folders from the root down to the current one, then the current
// folder's subfolders, the way a classic folder list box shows them.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zensora {

// The folder in one spelling: absolute, lexically normal, no trailing slash. None for a
// relative path, which is never resolved against the working folder.
std::optional<std::filesystem::path> NormalFolder(const std::filesystem::path& folder);

struct FolderRow {
    std::filesystem::path path;
    std::string name;
    int depth = 0;
    bool open = false;  // on the current path (drawn as an open folder)
};

class FolderList {
  public:
    explicit FolderList(const std::filesystem::path& start);

    const std::filesystem::path& Path() const { return path_; }
    const std::vector<FolderRow>& Rows() const { return rows_; }
    std::size_t CurrentRow() const { return currentRow_; }

    // Moves to `folder`. False, and nothing changes, when it cannot be listed.
    bool SetPath(const std::filesystem::path& folder);

  private:
    std::filesystem::path path_;
    std::vector<FolderRow> rows_;
    std::size_t currentRow_ = 0;
};

}  // namespace zensora
