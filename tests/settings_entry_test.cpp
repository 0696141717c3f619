/*
 * Checks reading and saving a settings file in INI form, byte for byte. A test puts raw bytes in
 * place with Spit, goes through ReadMusicPath and WriteMusicPath or through Settings (read, set,
 * Save), and compares what Slurp finds with the expected text. Around that it watches the folder:
 * temporaries must be gone, a file too large to read is kept aside, and the lock file may stay.
 * Some tests save from several processes or against a held lock. The fixture's temporary folder is
 * the shared state, so what one step leaves there is what the next one finds.
 */
#include "settings/settings_entry.h"

#include <fcntl.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "media/scale_mode.h"

namespace zensora {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr std::chrono::milliseconds kShortLockWait{50};

// Reads the bytes as they are, line ends and NUL bytes included. A file that cannot be opened
// gives an empty text just as an empty file does, so an empty result does not prove that the file
// is there.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Success, or a failure that shows the error's message.
testing::AssertionResult Succeeded(const Result<void>& result) {
    if (result)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << result.GetError().message;
}

// Replaces the contents in place: an existing file keeps its inode and mode, and a link is
// followed. The stream is a temporary, so the file is closed and its bytes are written out when
// the statement ends.
void Spit(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Gives each test a folder of its own with the path of a settings file in it. The folder of that
// file exists, the file itself does not until a test writes it.
class SettingsEntry : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "settings-entry-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        file_ = folder_ / "VOK2003" / "settings.ini";
        fs::create_directories(file_.parent_path());
    }
    // Removes a link itself and not what it leads to, which matters for the test that links to
    // /dev/zero.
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

    // Every name in the settings folder but the file itself, what was kept aside and the lock
    // file, which stays on purpose.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
            const std::string name = entry.path().filename().string();
            if (name != "settings.ini" && name != "settings.ini.lock" &&
                !name.starts_with("settings.ini.unreadable-"))
                found.push_back(name);
        }
        return found;
    }

    static fs::perms Mode(const fs::path& file) { return fs::status(file).permissions(); }
    // Tells whether a file was replaced: a new file renamed over the old one has another inode
    // number even when its bytes are equal.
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
    // The file is not reset between paths, so each save also has to replace what the one before
    // left, be it the plain or the escaped key.
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(Succeeded(WriteMusicPath(file_, path)));
        EXPECT_EQ(ReadMusicPath(file_), path);
        const std::string text = Slurp(file_);
        // Whatever bytes the path has, the file stays valid UTF-8. A path that is valid itself
        // goes under MusicPath; one with a lone FC byte is not and goes under MusicPathEscaped.
        // The search for "MusicPath=" cannot hit the other key, where an E follows.
        EXPECT_TRUE(g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr));
        const bool plain = g_utf8_validate(path.data(), static_cast<gssize>(path.size()), nullptr);
        EXPECT_EQ(text.find("MusicPath=") != std::string::npos, plain);
        EXPECT_EQ(text.find("MusicPathEscaped=") != std::string::npos, !plain);
    }
}

TEST_F(SettingsEntry, OrdinaryAndNonUtf8PathsAreStoredReadably) {
    ASSERT_TRUE(Succeeded(WriteMusicPath(file_, "/home/anna/Musik")));
    EXPECT_EQ(Slurp(file_), "[Settings]\nMusicPath=/home/anna/Musik\n");
    ASSERT_TRUE(Succeeded(WriteMusicPath(file_, "/home/anna/M\xFCsik 100%")));
    // In the escaped form % starts a byte in hex, so FC becomes %FC and a real % has to be stored
    // as %25. In the plain form % stands for itself.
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
    ASSERT_TRUE(Succeeded(WriteMusicPath(file_, "/new")));
    std::string expected = before;
    expected.replace(expected.find("/old"), 4, "/new");
    EXPECT_EQ(Slurp(file_), expected);
}

TEST_F(SettingsEntry, WritingReplacesTheFileInsteadOfRewritingIt) {
    Spit(file_, "[Settings]\nMusicPath=/old\n");
    const fs::path link = folder_ / "old-link";
    // The second name shares the inode. Rewriting in place would show /new through it as well; a
    // new file renamed over the first name leaves the old bytes here.
    fs::create_hard_link(file_, link);
    ASSERT_TRUE(Succeeded(WriteMusicPath(file_, "/new")));
    EXPECT_EQ(Slurp(link), "[Settings]\nMusicPath=/old\n");
    EXPECT_EQ(ReadMusicPath(file_), "/new");
}

TEST_F(SettingsEntry, SwitchingBetweenPlainAndEscapedLeavesOneKey) {
    ASSERT_TRUE(Succeeded(WriteMusicPath(file_, "/x\xFF")));
    ASSERT_TRUE(Succeeded(WriteMusicPath(file_, "/plain")));
    EXPECT_EQ(Slurp(file_), "[Settings]\nMusicPath=/plain\n");
    // With both keys in one file, as a hand edit can leave it, the plain one is read.
    Spit(file_, "[Settings]\nMusicPathEscaped=/escaped%FF\nMusicPath=/by hand\n");
    EXPECT_EQ(ReadMusicPath(file_), "/by hand");
}

TEST_F(SettingsEntry, CreatesMissingFolders) {
    const fs::path deep = folder_ / "a" / "b" / "VOK2003" / "settings.ini";
    ASSERT_TRUE(Succeeded(WriteMusicPath(deep, "/m")));
    EXPECT_EQ(ReadMusicPath(deep), "/m");
}

TEST_F(SettingsEntry, ReadsFilesWrittenByOtherTools) {
    struct Case {
        std::string file;
        std::string expected;
    };
    // A byte order mark is skipped, CRLF ends a line as LF does, and a raw FC byte under the plain
    // key comes through unchanged. "\M" is no escape and stays as it is. In the last case the
    // blank before the value is dropped, "\s" becomes a blank, the doubled backslash becomes one,
    // and the blank at the end is kept.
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

TEST_F(SettingsEntry, SemicolonCommentsSurviveAWrite) {
    // GKeyFile itself knows comments that start with # and would refuse these lines, so reading
    // has to pass over them and saving has to write them back, leading blank included.
    Spit(file_, "; keep me\n\n[Settings]\n ;and me\nMusicPath=/old\n");
    ASSERT_TRUE(Succeeded(WriteMusicPath(file_, "/new")));
    EXPECT_EQ(Slurp(file_), "; keep me\n\n[Settings]\n ;and me\nMusicPath=/new\n");
    EXPECT_TRUE(Unreadables().empty());
}

TEST_F(SettingsEntry, UnreadableLinesArePassedOverAndKeptAsTheyAre) {
    struct Case {
        std::string file;
        std::string read;
        std::string written;  // after storing "/new"
    };
    // Keys below a header such as "[Other" belong to no group, so /wrong is not read. In the third
    // case [Settings] has no MusicPath yet: the new line goes in before the broken header, since
    // after it the key would not be found.
    const std::vector<Case> cases = {
        {"[Settings]\nMusicPath=/kept\njust a line\nVolume=3\n", "/kept",
         "[Settings]\nMusicPath=/new\njust a line\nVolume=3\n"},
        // The keys of a group whose header cannot be read are not the group before's.
        {"[Settings]\nMusicPath=/kept\n[Other\nMusicPath=/wrong\n", "/kept",
         "[Settings]\nMusicPath=/new\n[Other\nMusicPath=/wrong\n"},
        {"[Settings]\n[Other\nMusicPath=/wrong\n", "",
         "[Settings]\nMusicPath=/new\n[Other\nMusicPath=/wrong\n"},
        {"stray=1\n[Settings]\nMusicPath=/kept\n=no key\n", "/kept",
         "stray=1\n[Settings]\nMusicPath=/new\n=no key\n"},
        {"[Settings]\nMusicPath=/kept\n[Bad]Group]\nx=1\n[Window]\nWidth=640\n", "/kept",
         "[Settings]\nMusicPath=/new\n[Bad]Group]\nx=1\n[Window]\nWidth=640\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Spit(file_, c.file);
        EXPECT_EQ(ReadMusicPath(file_), c.read);
        ASSERT_TRUE(Succeeded(WriteMusicPath(file_, "/new")));
        EXPECT_EQ(Slurp(file_), c.written);
        EXPECT_TRUE(Unreadables().empty());
    }
}

// A save changes only the lines of the keys it stores, where readers take them, and keeps
// every other byte; GKeyFile's own writer rewrote the whole file.
TEST_F(SettingsEntry, SavingChangesOnlyTheLinesOfItsKeys) {
    struct Case {
        std::string name;
        // May hold NUL bytes: those cases use the s suffix, as a plain literal would end at the
        // first NUL when turned into a string.
        std::string file;
        std::string path;     // stored
        std::string written;  // the file's bytes after storing `path`
    };
    // Where a key is repeated the last one is read, so that line changes and /a stays. Blanks
    // around = stay too, and a blank that starts the value is stored as "\s". A missing key goes
    // after the last key of its group, ahead of the comment before the next group. A missing group
    // goes at the end, after an empty line unless the file is empty. New lines take the file's own
    // line ends, so "X=1" without one first gets its CRLF. Switching between plain and escaped
    // drops the old key's lines.
    const std::vector<Case> cases = {
        {"CRLF", "; made on Windows\r\n[Settings]\r\nMusicPath=C:\\Musik\r\nVolume=3\r\n", "/new",
         "; made on Windows\r\n[Settings]\r\nMusicPath=/new\r\nVolume=3\r\n"},
        {"blanks around =", "[Settings]\nkey with spaces = value\n\tMusicPath\t =  /old\n", " lead",
         "[Settings]\nkey with spaces = value\n\tMusicPath\t =  \\slead\n"},
        {"comment before the first group", "# mine\n[Settings]\nMusicPath=/old\n", "/new",
         "# mine\n[Settings]\nMusicPath=/new\n"},
        {"group listed twice",
         "[Settings]\nMusicPath=/old\n[Display]\nFullscreen=false\n[Settings]\nX=1\n", "/new",
         "[Settings]\nMusicPath=/new\n[Display]\nFullscreen=false\n[Settings]\nX=1\n"},
        {"key in both parts of a group", "[Settings]\nMusicPath=/a\n[Settings]\nMusicPath=/b\n",
         "/new", "[Settings]\nMusicPath=/a\n[Settings]\nMusicPath=/new\n"},
        {"key listed twice", "[Settings]\nMusicPath=/a\nMusicPath=/b\nX=1\n", "/new",
         "[Settings]\nMusicPath=/a\nMusicPath=/new\nX=1\n"},
        {"NUL byte in another line", "[Settings]\nName=a\0b\nMusicPath=/old\n"s, "/new",
         "[Settings]\nName=a\0b\nMusicPath=/new\n"s},
        {"NUL byte in its own line", "[Settings]\nMusicPath=/old\0rest\nX=1\n"s, "/new",
         "[Settings]\nMusicPath=/new\nX=1\n"},
        {"comments and stray lines", "; top\n[Settings]\n ;note\n# note\nstray\nMusicPath=/old\n\n",
         "/new", "; top\n[Settings]\n ;note\n# note\nstray\nMusicPath=/new\n\n"},
        {"byte order mark", "\xEF\xBB\xBF[Settings]\nMusicPath=/old\n", "/new",
         "\xEF\xBB\xBF[Settings]\nMusicPath=/new\n"},
        {"no final line break", "[Settings]\nMusicPath=/old", "/new", "[Settings]\nMusicPath=/new"},
        {"key missing", "[Settings]\nX=1\n# about Display\n[Display]\nFullscreen=false\n", "/new",
         "[Settings]\nX=1\nMusicPath=/new\n# about Display\n[Display]\nFullscreen=false\n"},
        {"key missing, no final line break", "[Settings]\r\nX=1", "/new",
         "[Settings]\r\nX=1\r\nMusicPath=/new\r\n"},
        {"key only in other groups and translated",
         "[Other]\nMusicPath=/x\n[Settings]\nMusicPath[de]=/de\n", "/new",
         "[Other]\nMusicPath=/x\n[Settings]\nMusicPath[de]=/de\nMusicPath=/new\n"},
        {"group missing", "# mine\n[Display]\nFullscreen=false\n", "/new",
         "# mine\n[Display]\nFullscreen=false\n\n[Settings]\nMusicPath=/new\n"},
        {"group missing, CRLF, no final line break", "[Display]\r\nFullscreen=false", "/new",
         "[Display]\r\nFullscreen=false\r\n\r\n[Settings]\r\nMusicPath=/new\r\n"},
        {"empty file", "", "/new", "[Settings]\nMusicPath=/new\n"},
        {"plain replaces escaped", "[Settings]\nMusicPathEscaped=/x%FF\nX=1\nMusicPathEscaped=/y\n",
         "/new", "[Settings]\nX=1\nMusicPath=/new\n"},
        {"escaped replaces plain", "[Settings]\r\nMusicPath = /old\r\nX=1\r\n", "/M\xFCsik\n",
         "[Settings]\r\nX=1\r\nMusicPathEscaped=/M%FCsik\\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Spit(file_, c.file);
        ASSERT_TRUE(Succeeded(WriteMusicPath(file_, c.path)));
        EXPECT_EQ(Slurp(file_), c.written);
        EXPECT_EQ(ReadMusicPath(file_), c.path);
        EXPECT_TRUE(Unreadables().empty());
    }
}

TEST_F(SettingsEntry, FileTooLargeForSettingsReadsEmptyAndIsKeptAsideOnWrite) {
    // The head ends in #, so the filler is one long comment. "largest" has exactly
    // kSettingsFileLimit bytes and can still be read; one more x makes the file too large.
    const std::string head = "[Settings]\nMusicPath=/kept\n#";
    const std::string largest = head + std::string(kSettingsFileLimit - head.size(), 'x');
    Spit(file_, largest);
    EXPECT_EQ(ReadMusicPath(file_), "/kept");

    const std::string too_large = largest + "x";
    Spit(file_, too_large);
    EXPECT_EQ(ReadMusicPath(file_), "");
    ASSERT_TRUE(Succeeded(WriteMusicPath(file_, "/fresh")));
    EXPECT_EQ(Slurp(file_), "[Settings]\nMusicPath=/fresh\n");
    const auto aside = Unreadables();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Slurp(aside[0]), too_large);

    Spit(file_, too_large);  // a second one in the same second gets a name of its own
    ASSERT_TRUE(Succeeded(WriteMusicPath(file_, "/again")));
    EXPECT_EQ(Unreadables().size(), 2u);
}

// A file where a folder of the path should be is named as what stops the save.
TEST_F(SettingsEntry, WriteFailureNamesTheFileInTheWayAndChangesNothing) {
    struct Case {
        fs::path blocker;
        fs::path settings_file;
    };
    const fs::path other = folder_ / "not-a-folder";
    // In the first case the file stands where the settings folder should be, in the second one
    // level further up, so the message has to name the part of the path that is in the way and not
    // just the folder next to the settings file.
    const std::vector<Case> cases = {
        {file_.parent_path(), file_},
        {other, other / "VOK2003" / "settings.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocker);
        fs::remove_all(c.blocker);
        Spit(c.blocker, "x");
        const Result<void> written = WriteMusicPath(c.settings_file, "/m");
        ASSERT_FALSE(written);
        const std::string& error = written.GetError().message;
        EXPECT_EQ(error.rfind(c.blocker.string() + " is not a folder", 0), 0u) << error;
        EXPECT_EQ(error.find("settings.ini"), std::string::npos) << error;
        EXPECT_EQ(Slurp(c.blocker), "x");
    }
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
        EXPECT_EQ(settings.MusicVolume(), kFullVolume);
        const Result<void> written = WriteMusicPath(file_, "/m");
        ASSERT_FALSE(written);
        const std::string& error = written.GetError().message;
        EXPECT_NE(error.find("settings.ini"), std::string::npos) << error;
        std::error_code code;
        // Following a link that points to itself fails, so the loop is recognised by the link's
        // own type. The link to /dev/zero is followed, which shows that it still leads to a
        // character device.
        const fs::file_type type = c.type == fs::file_type::symlink
                                       ? fs::symlink_status(file_, code).type()
                                       : fs::status(file_, code).type();
        EXPECT_EQ(type, c.type);
        EXPECT_TRUE(Leftovers().empty());
        EXPECT_TRUE(Unreadables().empty());
    }
}

TEST_F(SettingsEntry, WritingKeepsTheMode) {
    // With the common umask 022 a file created with 0664 would come out as 0644, so passing the
    // mode at creation is not enough to keep it. The trace prints the mode in decimal: 0640
    // appears as 416.
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0664)}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Spit(file_, "[Settings]\nMusicPath=/old\n");
        fs::permissions(file_, mode);
        ASSERT_TRUE(Succeeded(WriteMusicPath(file_, "/new")));
        EXPECT_EQ(ReadMusicPath(file_), "/new");
        EXPECT_EQ(Mode(file_), mode);
    }
}

TEST_F(SettingsEntry, FileMadeReadOnlyIsRefusedAndLeftAsItIs) {
    const std::string before = "[Settings]\nMusicPath=/old\n";
    for (const fs::perms mode : {fs::perms(0444), fs::perms(0400), fs::perms(0000)}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // A read-only file left by the round before could not be opened for writing by Spit, so it
        // is removed and made anew.
        fs::remove(file_);
        Spit(file_, before);
        fs::permissions(file_, mode);
        const ino_t inode = Inode(file_);
        const Result<void> written = WriteMusicPath(file_, "/new");
        ASSERT_FALSE(written);
        const std::string& error = written.GetError().message;
        EXPECT_NE(error.find("read-only"), std::string::npos) << error;
        EXPECT_EQ(Mode(file_), mode);
        EXPECT_EQ(Inode(file_), inode);
        // Needed to read the file back, since mode 0000 lets nobody but root open it. The mode has
        // to be checked before this line changes it.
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
    // The relative text counts from the folder of settings.ini. In the third case the link leads
    // to middle.ini, which leads on to zensora.ini, so the save has to follow to the end of the
    // chain and replace that file, leaving both links.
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
        ASSERT_TRUE(Succeeded(WriteMusicPath(file_, "/new")));
        EXPECT_TRUE(fs::is_symlink(file_));
        EXPECT_EQ(fs::read_symlink(file_), c.link_text);
        EXPECT_EQ(Slurp(target), "# mine\n\n[Settings]\nMusicPath=/new\n");
        EXPECT_EQ(Mode(target), fs::perms(0600));
        // Neither a temporary nor a lock file may stay beside the target. The names are sorted
        // because a folder lists them in no set order.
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
    ASSERT_TRUE(Succeeded(WriteMusicPath(file_, "/made")));
    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_EQ(Slurp(target), "[Settings]\nMusicPath=/made\n");
}

TEST_F(SettingsEntry, SavingRemovesOnlyTheStaleTemporariesOfItsOwnFile) {
    Spit(file_, "[Settings]\nMusicPath=/old\n");
    const fs::path folder = file_.parent_path();
    // Six letters or digits after ".saving-" mark a temporary of this file. Nothing holds a lock
    // on these two, so the save takes them for left over and removes them.
    for (const char* name : {"settings.ini.saving-AbC123", "settings.ini.saving-zzzzzz"})
        Spit(folder / name, "[Settings]\nMusicPath=/half");
    // Not ours, or not stale: each stays.
    const std::vector<std::string> kept = {
        "settings.ini.saving-Ab12",   "settings.ini.saving-AbC1234", "settings.ini.saving-AbC-12",
        "settings.ini.backup",        "settings.ini.AbC123",         "other.ini.saving-AbC123",
        "settings.ini.saving-InUse1",
    };
    // These miss the pattern somewhere: four or seven characters instead of six, a hyphen among
    // them, no ".saving-", another file's name. The last one fits it but is locked below.
    for (const auto& name : kept) Spit(folder / name, "mine");
    const fs::path fifo = folder / "settings.ini.saving-Fifo12";
    // Its name fits the pattern, but it is no regular file. Opening a FIFO for reading just to try
    // the lock would wait for a writer.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // A save in progress elsewhere holds the lock on its temporary.
    const int in_use = open((folder / "settings.ini.saving-InUse1").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(in_use, 0);
    // flock belongs to the open file and not to the process, so a lock taken here stands in the
    // way of the save although both run in one process. It has to be held until the save is over.
    ASSERT_EQ(flock(in_use, LOCK_EX), 0);

    ASSERT_TRUE(Succeeded(WriteMusicPath(file_, "/new")));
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
    // A comment line of 200002 bytes gives a save more to read and write, so a kill is likelier to
    // land in the middle of one.
    const std::string padding = "#" + std::string(200'000, 'x') + "\n";
    const std::string readable = "[Settings]\n" + padding + "MusicPath=/old\n";
    const std::string unreadable = readable + std::string(kSettingsFileLimit, '#');
    // Kills come in pairs with the same delay, one over each kind of file: rounds 6 and 7 both
    // wait 3 * 3000 = 9000 microseconds, and the last pair waits 57000.
    constexpr int kKills = 40;
    constexpr int kStepMicroseconds = 3000;
    for (int kill_at = 0; kill_at < kKills; ++kill_at) {
        const std::string& before = kill_at % 2 ? unreadable : readable;
        Spit(file_, before);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // _exit ends the child at once. A plain return would also run the fixture's clean-up
            // in the child, on the folder the parent still uses.
            _exit(WriteMusicPath(file_, "/new") ? 0 : 1);
        }
        usleep(static_cast<useconds_t>(kill_at / 2 * kStepMicroseconds));
        // The child may have finished already. It has not been waited for, so its pid still
        // belongs to it and the signal hits no other process.
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Setting the too large file aside must not leave a moment without settings.ini, so the
        // file has to exist whenever the kill came.
        ASSERT_TRUE(fs::exists(file_)) << "killed after " << kill_at / 2 * kStepMicroseconds;
        const std::string after = Slurp(file_);
        // The file is either the old one whole or the new one whole. Over the readable file the
        // padding stays; over the too large one the new file starts from nothing and has the one
        // key.
        if (after != before) {
            EXPECT_EQ(after, "[Settings]\n" + (kill_at % 2 ? std::string() : padding) +
                                 "MusicPath=/new\n");
        }
    }
    ASSERT_TRUE(Succeeded(WriteMusicPath(file_, "/last")));
    EXPECT_EQ(ReadMusicPath(file_), "/last");
    EXPECT_TRUE(Leftovers().empty());
    for (const auto& aside : Unreadables()) EXPECT_EQ(Slurp(aside), unreadable);
}

// Two programs saving at once, each its own key, each save checking first that its own last
// value is still there: a save that read the file before the other's rename and renamed its
// own after it brings the other's older value back.
TEST_F(SettingsEntry, SavesAtTheSameTimeLoseNoUpdate) {
    constexpr int kSaves = 500;
    // With kFullVolume at 100 the values i % 101 run from 0 to 100, so the range limit changes
    // none of them, and two saves in a row differ.
    constexpr int kValues = kFullVolume + 1;
    // Programs do other things between saves. Saves back to back could keep the lock from a
    // program that polls for it for longer than a save waits.
    constexpr useconds_t kPauseMicroseconds = 1000;
    struct Racer {
        std::function<void(Settings&, int)> set;
        std::function<int(const Settings&)> get;
    };
    const std::vector<Racer> racers = {
        {[](Settings& s, int v) { s.SetMusicVolume(v); },
         [](const Settings& s) { return s.MusicVolume(); }},
        {[](Settings& s, int v) { s.SetEffectsVolume(v); },
         [](const Settings& s) { return s.EffectsVolume(); }},
    };
    Spit(file_, "[Settings]\nMusicVolume=0\nEffectsVolume=0\n");
    const auto race = [this](const Racer& racer) {
        int lost = 0;
        int failed = 0;
        int stored = 0;
        for (int i = 1; i <= kSaves; ++i) {
            Settings settings = Settings::Read(file_);
            // Checked before the new value is set: if the other process wrote back a copy it had
            // read earlier, this process's last value is gone from the file by now. The comparison
            // adds 1 when the two differ.
            lost += racer.get(settings) != stored;
            racer.set(settings, i % kValues);
            if (settings.Save()) {
                stored = i % kValues;
            } else {
                ++failed;
            }
            usleep(kPauseMicroseconds);
        }
        lost += racer.get(Settings::Read(file_)) != stored;
        return std::vector<int>{lost, failed};
    };
    std::vector<std::pair<pid_t, int>> children;  // pid, read end of its result pipe
    for (const Racer& racer : racers) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ends[0]);
            const std::vector<int> result = race(racer);
            const auto size = static_cast<ssize_t>(result.size() * sizeof(int));
            _exit(write(ends[1], result.data(), static_cast<size_t>(size)) == size ? 0 : 1);
        }
        // Closed here so that the child has the last write end: if it dies without writing, the
        // read below ends instead of waiting forever. Closing it before the next fork also keeps
        // it out of the next child.
        close(ends[1]);
        children.emplace_back(child, ends[0]);
    }
    for (const auto& [child, from] : children) {
        // Starts at -1, so a read that brings nothing cannot pass for no losses and no failures.
        std::vector<int> result(2, -1);
        const auto size = static_cast<ssize_t>(result.size() * sizeof(int));
        EXPECT_EQ(read(from, result.data(), static_cast<size_t>(size)), size);
        close(from);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(result[0], 0) << "updates lost by process " << child;
        EXPECT_EQ(result[1], 0) << "saves failed in process " << child;
    }
    const Settings last = Settings::Read(file_);
    // The last value of both is 500 % 101 = 96. A final save that brought back the other's older
    // value would show here.
    EXPECT_EQ(last.MusicVolume(), kSaves % kValues);
    EXPECT_EQ(last.EffectsVolume(), kSaves % kValues);
}

// A save waits for the lock only so long, then fails and leaves the file as it was.
TEST_F(SettingsEntry, SaveFailsWhileAnotherKeepsTheLock) {
    const std::string before = "[Settings]\nMusicPath=/old\n";
    Spit(file_, before);
    // Plays another program: it opens the lock file next to the settings and keeps the exclusive
    // lock until the descriptor is closed below.
    const int holder =
        open((file_.string() + ".lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    Settings settings = Settings::Read(file_);
    settings.SetMusicPath("/new");
    const Result<void> saved = settings.Save(kShortLockWait);
    ASSERT_FALSE(saved);
    const std::string& error = saved.GetError().message;
    EXPECT_NE(error.find("settings.ini.lock"), std::string::npos) << error;
    EXPECT_EQ(Slurp(file_), before);
    EXPECT_TRUE(Leftovers().empty());
    close(holder);
    // The object keeps its changes after a failed save, so saving it again goes through once the
    // lock is free.
    EXPECT_TRUE(Succeeded(settings.Save(kShortLockWait)));
    EXPECT_EQ(ReadMusicPath(file_), "/new");
}

// A lock file that is a link is never followed: a link to the settings file would let two
// saves run at once (each locking a file the other replaces). The save fails and changes
// nothing, wherever the link leads.
TEST_F(SettingsEntry, SaveRefusesALockFileThatIsALink) {
    const std::string before = "[Settings]\nMusicPath=/old\n";
    const fs::path lock = file_.string() + ".lock";
    const fs::path other = folder_ / "other";
    // The settings file itself, another existing file and a path where nothing is. Creating the
    // lock file through the last link would make "nowhere", which is checked below.
    for (const fs::path& target : {file_, other, folder_ / "nowhere"}) {
        SCOPED_TRACE(target.string());
        Spit(file_, before);
        Spit(other, "mine\n");
        fs::remove(lock);
        fs::create_symlink(target, lock);
        Settings settings = Settings::Read(file_);
        settings.SetMusicPath("/new");
        const Result<void> saved = settings.Save(kShortLockWait);
        ASSERT_FALSE(saved);
        const std::string& error = saved.GetError().message;
        EXPECT_NE(error.find("settings.ini.lock is a symbolic link"), std::string::npos) << error;
        EXPECT_EQ(Slurp(file_), before);
        EXPECT_EQ(Slurp(other), "mine\n");
        EXPECT_FALSE(fs::exists(folder_ / "nowhere"));
        EXPECT_TRUE(fs::is_symlink(lock));
    }
    fs::remove(lock);
}

TEST_F(SettingsEntry, VolumesAndFullscreenReadWithDefaults) {
    struct Case {
        std::string file;
        int music;
        int effects;
        bool fullscreen;
    };
    // Numbers out of range are held to 0 or 100: 150 gives 100 and -5 gives 0. What is no whole
    // number counts as not given, so 7.5 gives 100 and not 7. A key counts in its own group alone.
    // In the last case Fullscreen stands below the broken header "[Display", so it belongs to no
    // group and the default stays.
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

// Only a readable "false" in [Settings] turns the session recordings off.
TEST_F(SettingsEntry, RecordSessionsIsOnUnlessReadAsFalse) {
    // "0" means false as well, as it does for GKeyFile, and a blank after the value does not
    // matter. A word such as "nein" leaves the recordings on. Of a repeated key the last one
    // counts.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", true},
        {"[Settings]\nRecordSessions=false\n", false},
        {"[Settings]\nRecordSessions=0\n", false},
        {"[Settings]\nRecordSessions=true\n", true},
        {"[Settings]\nRecordSessions=nein\n", true},
        {"[Settings]\nRecordSessions=\n", true},
        {"[Settings]\nRecordSessions=false \n", false},
        {"[Display]\nRecordSessions=false\n", true},
        {"[Settings]\nRecordSessions=true\nRecordSessions=false\n", false},
    };
    for (const auto& [file, on] : cases) {
        SCOPED_TRACE(file);
        Spit(file_, file);
        EXPECT_EQ(Settings::Read(file_).RecordSessions(), on);
    }
}

TEST_F(SettingsEntry, TheScaleModeIsReadAsStoredAndAnUnreadableOneCountsAsTheDefault) {
    struct Case {
        std::string file;
        std::string text;
        ScaleMode mode;
    };
    // The stored text and its meaning are checked apart: Settings hands out "scharf" or "Whole" as
    // written, and StoredScaleMode turns them into the default. Upper and lower case make a
    // difference.
    const std::vector<Case> cases = {
        {"", "", kDefaultScaleMode},
        {"[Settings]\nScale=whole\n", "whole", ScaleMode::Whole},
        {"[Settings]\nScale=auto\n", "auto", ScaleMode::Auto},
        {"[Settings]\nScale=smooth\n", "smooth", ScaleMode::Smooth},
        {"[Settings]\nScale=sharp\n", "sharp", ScaleMode::Sharp},
        {"[Settings]\nScale=scharf\n", "scharf", kDefaultScaleMode},
        {"[Settings]\nScale=\n", "", kDefaultScaleMode},
        {"[Settings]\nScale=Whole\n", "Whole", kDefaultScaleMode},
        {"[Settings]\nScale=wh\\ole\n", "wh\\ole", kDefaultScaleMode},  // kept as it stands
        {"[Display]\nScale=whole\n", "", kDefaultScaleMode},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Spit(file_, c.file);
        const Settings settings = Settings::Read(file_);
        EXPECT_EQ(settings.Scale(), c.text);
        EXPECT_EQ(StoredScaleMode(settings.Scale()), c.mode);
    }
}

TEST_F(SettingsEntry, SettingsAreReadOnceAndSavedOntoTheFileAsItIsThen) {
    Spit(file_, "# mine\n\n[Settings]\nMusicPath=/old\nMusicVolume=30\n");
    Settings settings = Settings::Read(file_);
    settings.SetMusicVolume(250);
    settings.SetEffectsVolume(-3);
    settings.SetFullscreen(false);
    EXPECT_EQ(settings.MusicVolume(), kFullVolume);
    EXPECT_EQ(settings.EffectsVolume(), 0);
    EXPECT_FALSE(settings.Fullscreen());

    // Another program stores a folder meanwhile; this object still shows what it read.
    ASSERT_TRUE(Succeeded(WriteMusicPath(file_, "/other")));
    EXPECT_EQ(settings.MusicPath(), "/old");

    // Save puts the three changed keys onto the file as it is now, so /other stays although this
    // object still holds /old. MusicVolume changes in its own line, EffectsVolume is added after
    // it, and [Display] is appended.
    ASSERT_TRUE(Succeeded(settings.Save()));
    EXPECT_EQ(Slurp(file_),
              "# mine\n\n[Settings]\nMusicPath=/other\nMusicVolume=100\nEffectsVolume=0\n\n"
              "[Display]\nFullscreen=false\n");
    const Settings again = Settings::Read(file_);
    EXPECT_EQ(again.MusicVolume(), kFullVolume);
    EXPECT_EQ(again.EffectsVolume(), 0);
    EXPECT_FALSE(again.Fullscreen());
    EXPECT_EQ(again.MusicPath(), "/other");
}

// Sets an environment variable, or unsets it for nothing, until the end of the scope.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string before the change, because setenv may alter or
        // free the text that getenv points to.
        if (const char* old = getenv(name))
            old_ = old;
        Set(value);
    }
    ~ScopedEnvironment() { Set(old_ ? old_->c_str() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    // An empty text is set as such and differs from null, which unsets the variable. The 1 lets
    // setenv replace a value that is there.
    void Set(const char* value) const {
        if (value) {
            setenv(name_.c_str(), value, 1);
        } else {
            unsetenv(name_.c_str());
        }
    }

    std::string name_;
    std::optional<std::string> old_;
};

// A relative XDG_CONFIG_HOME is not valid and counts as unset; the environment is read on every
// call, not once per process.
TEST_F(SettingsEntry, DefaultLocationFollowsXdgConfigHome) {
    const fs::path home = folder_ / "home";
    const fs::path in_home = home / ".config" / "VOK2003" / "settings.ini";
    // Has a name so that it lives to the end of the test; an unnamed temporary would restore HOME
    // at once.
    const ScopedEnvironment home_variable("HOME", home.c_str());
    struct Case {
        const char* xdg_config_home;  // nullptr: unset
        fs::path expected;
    };
    const std::vector<Case> cases = {
        {folder_.c_str(), file_}, {"relative/config", in_home},
        {"./config", in_home},    {"", in_home},
        {nullptr, in_home},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg_config_home ? c.xdg_config_home : "unset");
        const ScopedEnvironment xdg("XDG_CONFIG_HOME", c.xdg_config_home);
        EXPECT_EQ(SettingsFilePath(), c.expected);
    }
    const ScopedEnvironment xdg("XDG_CONFIG_HOME", folder_.c_str());
    // No path is given here, so the value goes to the default location, which is now the same file
    // as file_.
    ASSERT_TRUE(Succeeded(WriteMusicPath("/via/default")));
    EXPECT_EQ(ReadMusicPath(), "/via/default");
    EXPECT_EQ(ReadMusicPath(file_), "/via/default");
}

TEST_F(SettingsEntry, VolumesAreHeldToTheirRangeAndIgnoredWhenUnreadable) {
    struct Case {
        const char* text;
        int music;
        int effects;
    };
    // The blank before 75 is dropped and the number is read, but "60 %" has something after its
    // number and gives the default 100 instead of 60.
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
        EXPECT_TRUE(Succeeded(settings.Save()));
    };
    store(false);
    EXPECT_FALSE(Settings::Read(file_).Fullscreen());
    // The group did not exist, so it is appended after an empty line and the rest stays byte for
    // byte.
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
