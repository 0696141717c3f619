/*
 * Fills temporary folders and checks which names FolderListing yields, in what order, and which
 * paths Open refuses. Open has to succeed before Next hands out names one at a time, ending with
 * an empty optional. Opening again starts a new listing, and a failed Open leaves none.
 */
#include "music/folder_listing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/audio_fixtures.h"

namespace zensora {
namespace {

using testing::TempFolder;
using testing::ToneWav;
using testing::WriteFile;

// Reads the listing to its end and keeps its order. Tests with a fixed list of names sort the
// result first.
std::vector<std::string> ListAll(FolderListing& listing) {
    std::vector<std::string> names;
    while (auto name = listing.Next()) names.push_back(*name);
    return names;
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// A music folder with one of everything a folder can hold.
class MixedFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteFile(folder / "tune.wav", ToneWav(440, 0.1));
        WriteFile(folder / "notes.txt", std::string("not music\n"));
        WriteFile(folder / "empty", std::string());
        WriteFile(folder / ".hidden.wav", ToneWav(440, 0.1));
        std::filesystem::create_directory(folder / "subfolder");
        WriteFile(folder / "subfolder/inner.wav", ToneWav(440, 0.1));
        // Opening a pipe for reading waits for a writer, so a listing that opened each entry to
        // examine it would hang here.
        ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
        std::filesystem::create_symlink(folder / "tune.wav", folder / "linked.wav");
        // The target is never created, so the link leads to nothing and must be left out.
        std::filesystem::create_symlink(folder / "gone.wav", folder / "dangling.wav");
        std::filesystem::create_directory_symlink(folder / "subfolder", folder / "folderlink");
    }
    TempFolder folder;
};

TEST_F(MixedFolder, YieldsRegularFilesAndLinksToThemOnly) {
    FolderListing listing;
    ASSERT_TRUE(listing.Open(folder.path().string()));
    // The file whose name starts with a dot is missing although it is a regular file. The empty
    // file and the text file are present, because the listing judges neither size nor content.
    EXPECT_EQ(Sorted(ListAll(listing)),
              (std::vector<std::string>{"empty", "linked.wav", "notes.txt", "tune.wav"}));
    EXPECT_EQ(listing.Next(), std::nullopt);
}

TEST_F(MixedFolder, ReopeningStartsAgainInTheSameOrder) {
    FolderListing listing;
    ASSERT_TRUE(listing.Open(folder.path().string()));
    const auto first = ListAll(listing);
    ASSERT_TRUE(listing.Open(folder.path().string()));
    ASSERT_TRUE(listing.Next().has_value());  // half way, then again from the top
    ASSERT_TRUE(listing.Open(folder.path().string()));
    // Compared unsorted, since the order itself has to repeat.
    EXPECT_EQ(ListAll(listing), first);
}

TEST(FolderListingOpen, RefusesWhatIsNotAnAbsoluteFolder) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "Musik");
    WriteFile(folder / "Musik/a.wav", ToneWav(440, 0.1));
    WriteFile(folder / "file.wav", ToneWav(440, 0.1));
    const auto saved = std::filesystem::current_path();
    // From here the relative paths to Musik do lead to a real folder, so they are refused for
    // being relative and not for being absent.
    std::filesystem::current_path(folder.path());
    const std::vector<std::string> cases = {
        "", "Musik", "./Musik", "C:\\Musik", folder / "missing", folder / "file.wav",
    };
    for (const std::string& path : cases) {
        FolderListing listing;
        EXPECT_FALSE(listing.Open(path)) << path;
        EXPECT_FALSE(listing.IsOpen()) << path;
        EXPECT_EQ(listing.Next(), std::nullopt) << path;
    }
    // The working directory belongs to the whole process, so it is put back before the temporary
    // folder goes away and other tests run.
    std::filesystem::current_path(saved);
}

TEST(FolderListingOpen, AFailedOpenClosesTheEarlierListing) {
    TempFolder folder;
    WriteFile(folder / "a.wav", ToneWav(440, 0.1));
    FolderListing listing;
    ASSERT_TRUE(listing.Open(folder.path().string()));
    EXPECT_FALSE(listing.Open(folder / "missing"));
    // The first listing still had a.wav to give, yet nothing comes out.
    EXPECT_EQ(listing.Next(), std::nullopt);
}

TEST(FolderListingOpen, SeesFilesAddedWhenOpenedAgain) {
    TempFolder folder;
    FolderListing listing;
    ASSERT_TRUE(listing.Open(folder.path().string()));
    EXPECT_EQ(listing.Next(), std::nullopt);
    WriteFile(folder / "late.wav", ToneWav(440, 0.1));
    ASSERT_TRUE(listing.Open(folder.path().string()));
    EXPECT_EQ(listing.Next(), "late.wav");
}

}  // namespace
}  // namespace zensora
