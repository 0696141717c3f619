#include "shell/sound_level_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/support/audio_fixtures.h"

namespace zensora {
namespace {

using testing::ReadFile;
using testing::TempFolder;

// Levels set back to back end as the last of them, beside what the file held.
TEST(SoundLevelStore, StoresTheLatestLevelsKeepingTheRestOfTheFile) {
    TempFolder folder;
    const std::filesystem::path file = folder.path() / "settings.ini";
    std::ofstream(file) << "[Settings]\r\n; Melbrix's\r\nMusicPath=/home/anna/Musik\r\n"
                           "MusicVolume = 50\r\n";
    {
        SoundLevelStore store(file);
        for (int music = 90; music >= 40; music -= 10) store.Store(music, 100 - music);
    }
    const Settings stored = Settings::Read(file);
    EXPECT_EQ(stored.MusicVolume(), 40);
    EXPECT_EQ(stored.EffectsVolume(), 60);
    EXPECT_EQ(stored.MusicPath(), "/home/anna/Musik");
    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("; Melbrix's\r\n"), std::string::npos) << text;
}

// Store returns while another program holds the lock; the save follows once it is free.
TEST(SoundLevelStore, DoesNotWaitForAnotherProgramsLock) {
    TempFolder folder;
    const std::filesystem::path file = folder.path() / "settings.ini";
    std::ofstream(file) << "[Settings]\nMusicVolume=50\n";
    const int holder =
        open((file.string() + ".lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    {
        SoundLevelStore store(file);
        store.Store(70, 30);  // would block this thread for good if it saved here
        EXPECT_EQ(Settings::Read(file).MusicVolume(), 50);
        close(holder);
    }
    EXPECT_EQ(Settings::Read(file).MusicVolume(), 70);
    EXPECT_EQ(Settings::Read(file).EffectsVolume(), 30);
}

}  // namespace
}  // namespace zensora
