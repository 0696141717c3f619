#include "music/settings_entry.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zensora {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Spit(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

class SettingsEntry : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "settings-entry-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        file_ = folder_ / "VOK2003" / "settings.ini";
        fs::create_directories(file_.parent_path());
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::vector<fs::path> Unreadables() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
            if (entry.path().filename().string().starts_with("settings.ini.unreadable-")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    fs::path folder_;
    fs::path file_;
};

TEST_F(SettingsEntry, AbsentFileGroupOrKeyReadsEmpty) {
    EXPECT_EQ(ReadMusicPath(file_), "");
    Spit(file_, "[Other]\nMusicPath=/elsewhere\n");
    EXPECT_EQ(ReadMusicPath(file_), "");
    Spit(file_, "[Settings]\nVolume=3\n");
    EXPECT_EQ(ReadMusicPath(file_), "");
}

TEST_F(SettingsEntry, TrickyPathsRoundTripExactly) {
    const std::vector<std::string> paths = {
        "/home/anna/Musik",
        "",
        "none",
        "  blanks before and after  ",
        "a=b#c;d [Settings]",
        "line\nbreak\rand\ttab",
        "back\\slash and trailing backslash\\",
        "C:\\Musik",
        "\\s is not a blank",
        "/Müsik/Äpfel ß",
        "100% sure %41",
        "/home/M\xFCsik",                // Latin-1 umlaut: not UTF-8
        "\xFF\xFE mixed ü \xC3 %FC \n",  // stray bytes next to real UTF-8 and escapes
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        std::string error;
        ASSERT_TRUE(WriteMusicPath(file_, path, &error)) << error;
        EXPECT_EQ(ReadMusicPath(file_), path);
        const std::string text = Slurp(file_);
        EXPECT_TRUE(g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr));
        const bool plain = g_utf8_validate(path.data(), static_cast<gssize>(path.size()), nullptr);
        EXPECT_EQ(text.find("MusicPath=") != std::string::npos, plain);
        EXPECT_EQ(text.find("MusicPathEscaped=") != std::string::npos, !plain);
    }
}

TEST_F(SettingsEntry, OrdinaryAndNonUtf8PathsAreStoredReadably) {
    std::string error;
    ASSERT_TRUE(WriteMusicPath(file_, "/home/anna/Musik", &error)) << error;
    EXPECT_EQ(Slurp(file_), "[Settings]\nMusicPath=/home/anna/Musik\n");
    ASSERT_TRUE(WriteMusicPath(file_, "/home/anna/M\xFCsik 100%", &error)) << error;
    EXPECT_EQ(Slurp(file_), "[Settings]\nMusicPathEscaped=/home/anna/M%FCsik 100%25\n");
}

TEST_F(SettingsEntry, WritingKeepsEverythingElse) {
    const std::string before =
        "# about this file\n"
        "\n"
        "[Settings]\n"
        "# the folder\n"
        "MusicPath=/old\n"
        "Volume=7\n"
        "Name[de]=Musik\n"
        "\n"
        "[Window]\n"
        "# size\n"
        "Width=640\n";
    Spit(file_, before);
    std::string error;
    ASSERT_TRUE(WriteMusicPath(file_, "/new", &error)) << error;
    std::string expected = before;
    expected.replace(expected.find("/old"), 4, "/new");
    EXPECT_EQ(Slurp(file_), expected);
}

TEST_F(SettingsEntry, WritingReplacesTheFileInsteadOfRewritingIt) {
    Spit(file_, "[Settings]\nMusicPath=/old\n");
    const fs::path link = folder_ / "old-link";
    fs::create_hard_link(file_, link);
    std::string error;
    ASSERT_TRUE(WriteMusicPath(file_, "/new", &error)) << error;
    EXPECT_EQ(Slurp(link), "[Settings]\nMusicPath=/old\n");
    EXPECT_EQ(ReadMusicPath(file_), "/new");
}

TEST_F(SettingsEntry, SwitchingBetweenPlainAndEscapedLeavesOneKey) {
    std::string error;
    ASSERT_TRUE(WriteMusicPath(file_, "/x\xFF", &error));
    ASSERT_TRUE(WriteMusicPath(file_, "/plain", &error));
    EXPECT_EQ(Slurp(file_), "[Settings]\nMusicPath=/plain\n");
    Spit(file_, "[Settings]\nMusicPathEscaped=/escaped%FF\nMusicPath=/by hand\n");
    EXPECT_EQ(ReadMusicPath(file_), "/by hand");
}

TEST_F(SettingsEntry, CreatesMissingFolders) {
    const fs::path deep = folder_ / "a" / "b" / "VOK2003" / "settings.ini";
    std::string error;
    ASSERT_TRUE(WriteMusicPath(deep, "/m", &error)) << error;
    EXPECT_EQ(ReadMusicPath(deep), "/m");
}

TEST_F(SettingsEntry, ReadsFilesWrittenByOtherTools) {
    struct Case {
        std::string file;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"\xEF\xBB\xBF[Settings]\nMusicPath=/bom\n", "/bom"},
        {"; made on Windows\r\n[Settings]\r\n  ; a note\r\nMusicPath=C:\\Musik\r\n", "C:\\Musik"},
        {"[Settings]\nMusicPath=/raw/M\xFCsik\n", "/raw/M\xFCsik"},
        {"[Settings]\nMusicPath = \\s/spaced\\\\ \n", " /spaced\\ "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Spit(file_, c.file);
        EXPECT_EQ(ReadMusicPath(file_), c.expected);
    }
}

TEST_F(SettingsEntry, SemicolonCommentsSurviveAWriteAsComments) {
    Spit(file_, "; keep me\n\n[Settings]\n ;and me\nMusicPath=/old\n");
    std::string error;
    ASSERT_TRUE(WriteMusicPath(file_, "/new", &error)) << error;
    EXPECT_EQ(Slurp(file_), "# keep me\n\n[Settings]\n #and me\nMusicPath=/new\n");
    EXPECT_TRUE(Unreadables().empty());
}

TEST_F(SettingsEntry, UnreadableFileReadsEmptyAndIsKeptAsideOnWrite) {
    const std::string garbage = "[Settings]\nMusicPath=/kept\nthis line is no key\n[Other\n";
    Spit(file_, garbage);
    EXPECT_EQ(ReadMusicPath(file_), "");

    std::string error;
    ASSERT_TRUE(WriteMusicPath(file_, "/fresh", &error)) << error;
    EXPECT_EQ(Slurp(file_), "[Settings]\nMusicPath=/fresh\n");
    const auto aside = Unreadables();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Slurp(aside[0]), garbage);

    Spit(file_, garbage);  // a second one in the same second gets a name of its own
    ASSERT_TRUE(WriteMusicPath(file_, "/again", &error)) << error;
    EXPECT_EQ(Unreadables().size(), 2u);
}

TEST_F(SettingsEntry, WriteFailureReturnsAReasonAndChangesNothing) {
    const fs::path blocker = folder_ / "not-a-folder";
    Spit(blocker, "x");
    std::string error;
    EXPECT_FALSE(WriteMusicPath(blocker / "VOK2003" / "settings.ini", "/m", &error));
    EXPECT_NE(error.find("not-a-folder"), std::string::npos) << error;
    EXPECT_EQ(Slurp(blocker), "x");
}

TEST_F(SettingsEntry, DefaultLocationFollowsXdgConfigHome) {
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    if (fs::path(g_get_user_config_dir()) != folder_) {
        GTEST_SKIP() << "GLib cached the config folder earlier in this process";
    }
    EXPECT_EQ(SettingsFilePath(), file_);
    std::string error;
    ASSERT_TRUE(WriteMusicPath("/via/default", &error)) << error;
    EXPECT_EQ(ReadMusicPath(), "/via/default");
    EXPECT_EQ(ReadMusicPath(file_), "/via/default");
}

TEST_F(SettingsEntry, VolumesAreHeldToTheirRangeAndIgnoredWhenUnreadable) {
    struct Case {
        const char* text;
        int music;
        int effects;
    };
    const Case cases[] = {
        {"", 100, 100},
        {"[Settings]\nMusicVolume=40\nEffectsVolume=0\n", 40, 0},
        {"[Settings]\nMusicVolume=250\nEffectsVolume=-3\n", 100, 0},
        {"[Settings]\nMusicVolume=laut\nEffectsVolume=\n", 100, 100},
        {"[Settings]\nMusicVolume= 75\nEffectsVolume=60 %\n", 75, 60},
        {"[Display]\nMusicVolume=10\n", 100, 100},  // another group's key
        {"[Settings\nMusicVolume=10\n", 100, 100},  // a file that cannot be parsed
    };
    for (const Case& c : cases) {
        Spit(file_, c.text);
        EXPECT_EQ(ReadVolume(file_, kMusicVolumeKey), c.music) << c.text;
        EXPECT_EQ(ReadVolume(file_, kEffectsVolumeKey), c.effects) << c.text;
    }
    fs::remove(file_);
    EXPECT_EQ(ReadVolume(file_, kMusicVolumeKey), 100);
}

TEST_F(SettingsEntry, FullscreenChoiceIsReadAndStoredKeepingEverythingElse) {
    EXPECT_EQ(ReadFullscreen(file_), std::nullopt);
    const std::string before = "# mine\n\n[Settings]\nMusicPath=/m\nMusicVolume=30\n";
    Spit(file_, before);
    EXPECT_EQ(ReadFullscreen(file_), std::nullopt);
    std::string error;
    ASSERT_TRUE(WriteFullscreen(file_, false, &error)) << error;
    EXPECT_EQ(ReadFullscreen(file_), false);
    EXPECT_EQ(Slurp(file_), before + "\n[Display]\nFullscreen=false\n");
    ASSERT_TRUE(WriteFullscreen(file_, true, &error)) << error;
    EXPECT_EQ(ReadFullscreen(file_), true);
    EXPECT_EQ(ReadMusicPath(file_), "/m");
    EXPECT_EQ(ReadVolume(file_, kMusicVolumeKey), 30);
    Spit(file_, "[Display]\nFullscreen=vielleicht\n");
    EXPECT_EQ(ReadFullscreen(file_), std::nullopt);
}

}  // namespace
}  // namespace zensora
