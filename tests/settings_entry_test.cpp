#include "music/settings_entry.h"

#include <fcntl.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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

    // Every name in the settings folder but the file itself and what was kept aside.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
            const std::string name = entry.path().filename().string();
            if (name != "settings.ini" && !name.starts_with("settings.ini.unreadable-"))
                found.push_back(name);
        }
        return found;
    }

    static fs::perms Mode(const fs::path& file) { return fs::status(file).permissions(); }
    static ino_t Inode(const fs::path& file) {
        struct stat info {};
        EXPECT_EQ(stat(file.c_str(), &info), 0);
        return info.st_ino;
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

TEST_F(SettingsEntry, UnreadableLinesArePassedOverAndKeptAsComments) {
    struct Case {
        std::string file;
        std::string read;
        std::string written;  // after storing "/new"
    };
    const std::vector<Case> cases = {
        {"[Settings]\nMusicPath=/kept\njust a line\nVolume=3\n", "/kept",
         "[Settings]\nMusicPath=/new\n#just a line\nVolume=3\n"},
        // The keys of a group whose header cannot be read must not land in the group before.
        {"[Settings]\nMusicPath=/kept\n[Other\nMusicPath=/wrong\n", "/kept",
         "[Settings]\nMusicPath=/new\n#[Other\n#MusicPath=/wrong\n"},
        {"stray=1\n[Settings]\nMusicPath=/kept\n=no key\n", "/kept",
         "#stray=1\n\n[Settings]\nMusicPath=/new\n#=no key\n"},
        {"[Settings]\nMusicPath=/kept\n[Bad]Group]\nx=1\n[Window]\nWidth=640\n", "/kept",
         "[Settings]\nMusicPath=/new\n#[Bad]Group]\n#x=1\n\n[Window]\nWidth=640\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Spit(file_, c.file);
        EXPECT_EQ(ReadMusicPath(file_), c.read);
        std::string error;
        ASSERT_TRUE(WriteMusicPath(file_, "/new", &error)) << error;
        EXPECT_EQ(Slurp(file_), c.written);
        EXPECT_TRUE(Unreadables().empty());
    }
}

TEST_F(SettingsEntry, FileTooLargeForSettingsReadsEmptyAndIsKeptAsideOnWrite) {
    const std::string head = "[Settings]\nMusicPath=/kept\n#";
    const std::string largest = head + std::string(kSettingsFileLimit - head.size(), 'x');
    Spit(file_, largest);
    EXPECT_EQ(ReadMusicPath(file_), "/kept");

    const std::string too_large = largest + "x";
    Spit(file_, too_large);
    EXPECT_EQ(ReadMusicPath(file_), "");
    std::string error;
    ASSERT_TRUE(WriteMusicPath(file_, "/fresh", &error)) << error;
    EXPECT_EQ(Slurp(file_), "[Settings]\nMusicPath=/fresh\n");
    const auto aside = Unreadables();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Slurp(aside[0]), too_large);

    Spit(file_, too_large);  // a second one in the same second gets a name of its own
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

// A FIFO would block the opener until a writer comes, /dev/zero never ends, a folder or a link
// loop cannot be read: each reads as no settings and is left as it is.
TEST_F(SettingsEntry, WhatIsNoRegularFileReadsEmptyAndIsNeverWrittenThrough) {
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> make;
        fs::file_type type;
    };
    const std::vector<Case> cases = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
         fs::file_type::fifo},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, fs::file_type::directory},
        {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         fs::file_type::character},
        {"link loop", [](const fs::path& p) { fs::create_symlink(p.filename(), p); },
         fs::file_type::symlink},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file_);
        c.make(file_);
        EXPECT_EQ(ReadMusicPath(file_), "");
        const Settings settings = Settings::Read(file_);
        EXPECT_EQ(settings.MusicVolume(), kMaxVolume);
        std::string error;
        EXPECT_FALSE(WriteMusicPath(file_, "/m", &error));
        EXPECT_NE(error.find("settings.ini"), std::string::npos) << error;
        std::error_code code;
        const fs::file_type type = c.type == fs::file_type::symlink
                                       ? fs::symlink_status(file_, code).type()
                                       : fs::status(file_, code).type();
        EXPECT_EQ(type, c.type);
        EXPECT_TRUE(Leftovers().empty());
        EXPECT_TRUE(Unreadables().empty());
    }
}

TEST_F(SettingsEntry, WritingKeepsTheMode) {
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0664)}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Spit(file_, "[Settings]\nMusicPath=/old\n");
        fs::permissions(file_, mode);
        std::string error;
        ASSERT_TRUE(WriteMusicPath(file_, "/new", &error)) << error;
        EXPECT_EQ(ReadMusicPath(file_), "/new");
        EXPECT_EQ(Mode(file_), mode);
    }
}

TEST_F(SettingsEntry, FileMadeReadOnlyIsRefusedAndLeftAsItIs) {
    const std::string before = "[Settings]\nMusicPath=/old\n";
    for (const fs::perms mode : {fs::perms(0444), fs::perms(0400), fs::perms(0000)}) {
        SCOPED_TRACE(static_cast<int>(mode));
        fs::remove(file_);
        Spit(file_, before);
        fs::permissions(file_, mode);
        const ino_t inode = Inode(file_);
        std::string error;
        EXPECT_FALSE(WriteMusicPath(file_, "/new", &error));
        EXPECT_NE(error.find("read-only"), std::string::npos) << error;
        EXPECT_EQ(Mode(file_), mode);
        EXPECT_EQ(Inode(file_), inode);
        fs::permissions(file_, fs::perms(0600));
        EXPECT_EQ(Slurp(file_), before);
        EXPECT_TRUE(Leftovers().empty());
        EXPECT_TRUE(Unreadables().empty());
    }
}

TEST_F(SettingsEntry, WritingThroughLinksReplacesTheTargetBesideIt) {
    const fs::path elsewhere = folder_ / "dotfiles";
    fs::create_directories(elsewhere);
    const fs::path target = elsewhere / "zensora.ini";
    struct Case {
        std::string name;
        fs::path link_text;  // what settings.ini points to
    };
    const std::vector<Case> cases = {
        {"relative", fs::path("..") / "dotfiles" / "zensora.ini"},
        {"absolute", target},
        {"two links", elsewhere / "middle.ini"},
    };
    fs::create_symlink("zensora.ini", elsewhere / "middle.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file_);
        Spit(target, "# mine\n\n[Settings]\nMusicPath=/old\n");
        fs::permissions(target, fs::perms(0600));
        fs::create_symlink(c.link_text, file_);
        EXPECT_EQ(ReadMusicPath(file_), "/old");
        std::string error;
        ASSERT_TRUE(WriteMusicPath(file_, "/new", &error)) << error;
        EXPECT_TRUE(fs::is_symlink(file_));
        EXPECT_EQ(fs::read_symlink(file_), c.link_text);
        EXPECT_EQ(Slurp(target), "# mine\n\n[Settings]\nMusicPath=/new\n");
        EXPECT_EQ(Mode(target), fs::perms(0600));
        std::vector<std::string> beside;
        for (const auto& entry : fs::directory_iterator(elsewhere))
            beside.push_back(entry.path().filename().string());
        std::sort(beside.begin(), beside.end());
        EXPECT_EQ(beside, (std::vector<std::string>{"middle.ini", "zensora.ini"}));
        EXPECT_TRUE(Leftovers().empty());
    }

    fs::remove(file_);  // a link that leads nowhere yet: its target is made
    fs::remove(target);
    fs::create_symlink(target, file_);
    EXPECT_EQ(ReadMusicPath(file_), "");
    std::string error;
    ASSERT_TRUE(WriteMusicPath(file_, "/made", &error)) << error;
    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_EQ(Slurp(target), "[Settings]\nMusicPath=/made\n");
}

TEST_F(SettingsEntry, SavingRemovesOnlyTheStaleTemporariesOfItsOwnFile) {
    Spit(file_, "[Settings]\nMusicPath=/old\n");
    const fs::path folder = file_.parent_path();
    for (const char* name : {"settings.ini.saving-AbC123", "settings.ini.saving-zzzzzz"})
        Spit(folder / name, "[Settings]\nMusicPath=/half");
    // Not ours, or not stale: each stays.
    const std::vector<std::string> kept = {
        "settings.ini.saving-Ab12",   "settings.ini.saving-AbC1234", "settings.ini.saving-AbC-12",
        "settings.ini.backup",        "settings.ini.AbC123",         "other.ini.saving-AbC123",
        "settings.ini.saving-InUse1",
    };
    for (const auto& name : kept) Spit(folder / name, "mine");
    const fs::path fifo = folder / "settings.ini.saving-Fifo12";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // A save in progress elsewhere holds the lock on its temporary.
    const int in_use = open((folder / "settings.ini.saving-InUse1").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(in_use, 0);
    ASSERT_EQ(flock(in_use, LOCK_EX), 0);

    std::string error;
    ASSERT_TRUE(WriteMusicPath(file_, "/new", &error)) << error;
    close(in_use);
    std::vector<std::string> expected = kept;
    expected.push_back("settings.ini.saving-Fifo12");
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> left = Leftovers();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(ReadMusicPath(file_), "/new");
}

// Saves killed at moments spread over their whole run, over a readable and over an unreadable
// (too large) file: there is a complete settings file after every kill, and the next save
// leaves nothing but it and what was kept aside.
TEST_F(SettingsEntry, KilledSavesLeaveACompleteFileAndTheNextSaveTidiesUp) {
    const std::string padding = "#" + std::string(200'000, 'x') + "\n";
    const std::string readable = "[Settings]\n" + padding + "MusicPath=/old\n";
    const std::string unreadable = readable + std::string(kSettingsFileLimit, '#');
    constexpr int kKills = 40;
    constexpr int kStepMicroseconds = 3000;
    for (int kill_at = 0; kill_at < kKills; ++kill_at) {
        const std::string& before = kill_at % 2 ? unreadable : readable;
        Spit(file_, before);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::string error;
            _exit(WriteMusicPath(file_, "/new", &error) ? 0 : 1);
        }
        usleep(static_cast<useconds_t>(kill_at / 2 * kStepMicroseconds));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(fs::exists(file_)) << "killed after " << kill_at / 2 * kStepMicroseconds;
        const std::string after = Slurp(file_);
        if (after != before) {
            EXPECT_EQ(after, "[Settings]\n" + (kill_at % 2 ? std::string() : padding) +
                                 "MusicPath=/new\n");
        }
    }
    std::string error;
    ASSERT_TRUE(WriteMusicPath(file_, "/last", &error)) << error;
    EXPECT_EQ(ReadMusicPath(file_), "/last");
    EXPECT_TRUE(Leftovers().empty());
    for (const auto& aside : Unreadables()) EXPECT_EQ(Slurp(aside), unreadable);
}

TEST_F(SettingsEntry, VolumesAndFullscreenReadWithDefaults) {
    struct Case {
        std::string file;
        int music;
        int effects;
        bool fullscreen;
    };
    const std::vector<Case> cases = {
        {"", 100, 100, true},
        {"[Settings]\nMusicVolume=40\nEffectsVolume=0\n[Display]\nFullscreen=false\n", 40, 0,
         false},
        {"[Settings]\nMusicVolume=150\nEffectsVolume=-5\n[Display]\nFullscreen=true\n", 100, 0,
         true},
        {"[Settings]\nMusicVolume=laut\nEffectsVolume=\n[Display]\nFullscreen=nein\n", 100, 100,
         true},
        {"[Settings]\nMusicVolume=99999999999\nEffectsVolume=7.5\n", 100, 100, true},
        {"[Display]\nMusicVolume=10\n[Settings]\nFullscreen=false\n", 100, 100, true},
        {"[Settings]\nMusicVolume=20\nstray line\n[Display\nFullscreen=false\n", 20, 100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Spit(file_, c.file);
        const Settings settings = Settings::Read(file_);
        EXPECT_EQ(settings.MusicVolume(), c.music);
        EXPECT_EQ(settings.EffectsVolume(), c.effects);
        EXPECT_EQ(settings.Fullscreen(), c.fullscreen);
    }
}

TEST_F(SettingsEntry, SettingsAreReadOnceAndSavedOntoTheFileAsItIsThen) {
    Spit(file_, "# mine\n\n[Settings]\nMusicPath=/old\nMusicVolume=30\n");
    Settings settings = Settings::Read(file_);
    settings.SetMusicVolume(250);
    settings.SetEffectsVolume(-3);
    settings.SetFullscreen(false);
    EXPECT_EQ(settings.MusicVolume(), kMaxVolume);
    EXPECT_EQ(settings.EffectsVolume(), 0);
    EXPECT_FALSE(settings.Fullscreen());

    // Another program stores a folder meanwhile; this object still shows what it read.
    std::string error;
    ASSERT_TRUE(WriteMusicPath(file_, "/other", &error)) << error;
    EXPECT_EQ(settings.MusicPath(), "/old");

    ASSERT_TRUE(settings.Save(&error)) << error;
    EXPECT_EQ(Slurp(file_),
              "# mine\n\n[Settings]\nMusicPath=/other\nMusicVolume=100\nEffectsVolume=0\n\n"
              "[Display]\nFullscreen=false\n");
    const Settings again = Settings::Read(file_);
    EXPECT_EQ(again.MusicVolume(), kMaxVolume);
    EXPECT_EQ(again.EffectsVolume(), 0);
    EXPECT_FALSE(again.Fullscreen());
    EXPECT_EQ(again.MusicPath(), "/other");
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
        {"[Settings]\nMusicVolume= 75\nEffectsVolume=60 %\n", 75, 100},  // not a number: ignored
        {"[Display]\nMusicVolume=10\n", 100, 100},                       // another group's key
        {"[Settings\nMusicVolume=10\n", 100, 100},  // a file that cannot be parsed
    };
    for (const Case& c : cases) {
        Spit(file_, c.text);
        const Settings settings = Settings::Read(file_);
        EXPECT_EQ(settings.MusicVolume(), c.music) << c.text;
        EXPECT_EQ(settings.EffectsVolume(), c.effects) << c.text;
    }
    fs::remove(file_);
    EXPECT_EQ(Settings::Read(file_).MusicVolume(), 100);
}

TEST_F(SettingsEntry, FullscreenChoiceIsReadAndStoredKeepingEverythingElse) {
    EXPECT_TRUE(Settings::Read(file_).Fullscreen());
    const std::string before = "# mine\n\n[Settings]\nMusicPath=/m\nMusicVolume=30\n";
    Spit(file_, before);
    EXPECT_TRUE(Settings::Read(file_).Fullscreen());
    const auto store = [this](bool on) {
        Settings settings = Settings::Read(file_);
        settings.SetFullscreen(on);
        std::string error;
        EXPECT_TRUE(settings.Save(&error)) << error;
    };
    store(false);
    EXPECT_FALSE(Settings::Read(file_).Fullscreen());
    EXPECT_EQ(Slurp(file_), before + "\n[Display]\nFullscreen=false\n");
    store(true);
    EXPECT_TRUE(Settings::Read(file_).Fullscreen());
    EXPECT_EQ(ReadMusicPath(file_), "/m");
    EXPECT_EQ(Settings::Read(file_).MusicVolume(), 30);
    Spit(file_, "[Display]\nFullscreen=false\n");
    EXPECT_FALSE(Settings::Read(file_).Fullscreen());
    Spit(file_, "[Display]\nFullscreen=vielleicht\n");
    EXPECT_TRUE(Settings::Read(file_).Fullscreen());
}

}  // namespace
}  // namespace zensora
