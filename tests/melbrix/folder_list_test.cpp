/*
 * Checks the folder list that runs from the root down to the open folder and on to its subfolders.
 * Each test builds real folders under a temporary root, moves the list with its constructor or
 * SetPath, and compares rows, current row and path. A refused SetPath must return false and leave
 * the earlier state whole.
 */
#include "musicsetup/folder_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "melbrix_fixture.h"

namespace zensora {
namespace {

namespace fs = std::filesystem;

using FolderListTest = TemporaryTree;

std::vector<std::string> Names(const FolderList& list) {
    std::vector<std::string> names;
    for (const auto& row : list.Rows()) names.push_back(row.name);
    return names;
}

TEST_F(FolderListTest, ShowsThePathFromTheRootThenVisibleSubfoldersSorted) {
    const fs::path music = Folder("Musik");
    Folder("Musik/Zebra");
    Folder("Musik/alpha");
    Folder("Musik/Hörbücher/inner");
    Folder("Musik/.hidden");
    File("Musik/song.ogg");
    // A link to a folder counts as a subfolder, while the dangling one below must not appear among
    // the expected rows.
    fs::create_directory_symlink(root_ / "Musik" / "alpha", music / "linked");
    fs::create_symlink(root_ / "nowhere", music / "dangling");

    const FolderList list(music);
    std::vector<std::string> expected = {"/"};
    for (const auto& part : music.relative_path()) expected.push_back(part.string());
    // With /tmp/melbrix-test-ab12cd/Musik the rows are "/", "tmp", "melbrix-test-ab12cd", "Musik",
    // so the open folder is row 3, which is also its depth.
    const std::size_t current = expected.size() - 1;
    // The order ignores case: by plain bytes "Zebra" would come before "alpha".
    for (const char* name : {"alpha", "Hörbücher", "linked", "Zebra"}) expected.push_back(name);
    EXPECT_EQ(Names(list), expected);
    EXPECT_EQ(list.CurrentRow(), current);
    EXPECT_EQ(list.Rows()[current].path, music);
    EXPECT_TRUE(list.Rows()[current].open);
    EXPECT_EQ(list.Rows()[current].depth, static_cast<int>(current));
    EXPECT_FALSE(list.Rows()[current + 1].open);
    EXPECT_EQ(list.Rows()[current + 1].depth, static_cast<int>(current + 1));
    EXPECT_EQ(list.Rows()[current + 1].path, music / "alpha");
}

TEST_F(FolderListTest, FoldersThatCannotBeListedLeaveItUnchanged) {
    const fs::path start = Folder("start");
    File("a-file");
    FolderList list(start);
    const auto rows_before = Names(list);
    // The last two targets are relative on POSIX, where a drive letter means nothing.
    for (const fs::path& target :
         {root_ / "missing", root_ / "a-file", fs::path("start"), fs::path("C:\\Musik")}) {
        SCOPED_TRACE(target);
        EXPECT_FALSE(list.SetPath(target));
        EXPECT_EQ(list.Path(), start);
        EXPECT_EQ(Names(list), rows_before);
    }
}

TEST_F(FolderListTest, PathsAreSpelledOneWay) {
    Folder("a/b");
    FolderList list(root_);
    ASSERT_TRUE(list.SetPath(root_.string() + "/a/b/"));
    EXPECT_EQ(list.Path(), root_ / "a" / "b");
    // The "b/.." pair cancels out and the final dot is dropped, leaving a.
    ASSERT_TRUE(list.SetPath(root_.string() + "/a/b/../."));
    EXPECT_EQ(list.Path(), root_ / "a");
    ASSERT_TRUE(list.SetPath("/"));
    EXPECT_EQ(list.Path(), fs::path("/"));
    EXPECT_EQ(list.Rows()[0].name, "/");
    EXPECT_EQ(list.CurrentRow(), 0u);
}

}  // namespace
}  // namespace zensora
