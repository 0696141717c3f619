/*
 * Checks the way from a request for a screenshot to a PNG file on disk. The pictures folder is
 * found from the text of user-dirs.dirs and the environment, the file name is built from the local
 * time, and a free name is taken in the target folder. The writer tests then run the same steps
 * through ScreenshotWriter, which hands back its results by polling. HOME and XDG_CONFIG_HOME are
 * replaced for the length of a test wherever a folder is looked up, so the user's own folders stay
 * out of it.
 */
#include "media/sdl/screenshot_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "media/sdl/screenshot_writer.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/scoped_env.h"

namespace zensora {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::ScopedEnv;
using testing::TempFolder;

TEST(PicturesFolder, ReadsUserDirsAsXdgUserDirsWritesThem) {
    const fs::path home = "/home/anna";
    struct Case {
        const char* what;
        std::string file;
        std::optional<fs::path> expected;
    };
    // An expected nullopt means that the text names no usable folder, which the caller must be
    // able to tell from a path. Lines that do not qualify are passed over rather than ending the
    // search, as the row with the unusable last entry shows: it still yields the earlier
    // /home/anna/a.
    const Case cases[] = {
        {"as written",
         "# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/anna/Bilder"},
        {"braces", "XDG_PICTURES_DIR=\"${HOME}/Bilder\"\n", "/home/anna/Bilder"},
        {"absolute", "XDG_PICTURES_DIR=\"/srv/fotos/anna\"\n", "/srv/fotos/anna"},
        {"no quotes", "XDG_PICTURES_DIR=$HOME/Bilder\n", "/home/anna/Bilder"},
        {"blanks and CRLF", "  XDG_PICTURES_DIR = \"$HOME/Meine Bilder\"\r\n",
         "/home/anna/Meine Bilder"},
        {"escapes", "XDG_PICTURES_DIR=\"$HOME/\\\"Fotos\\\" \\\\ \\$x\"\n",
         "/home/anna/\"Fotos\" \\ $x"},
        {"home itself", "XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/anna"},
        {"home, no slash", "XDG_PICTURES_DIR=\"$HOME\"\n", "/home/anna"},
        {"umlauts", "XDG_PICTURES_DIR=\"$HOME/Bilder \xc3\xa4\xc3\xb6\"\n",
         "/home/anna/Bilder \xc3\xa4\xc3\xb6"},
        {"the last one wins", "XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n",
         "/home/anna/b"},
        {"an unusable last one", "XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"b\"\n",
         "/home/anna/a"},
        {"no last line end", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", "/home/anna/Bilder"},
        {"relative", "XDG_PICTURES_DIR=\"Bilder\"\n", std::nullopt},
        {"another variable", "XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", std::nullopt},
        {"unclosed quote", "XDG_PICTURES_DIR=\"$HOME/Bilder\n", std::nullopt},
        {"commented out", "# XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", std::nullopt},
        {"a longer name", "XDG_PICTURES_DIRS=\"$HOME/Bilder\"\n", std::nullopt},
        {"other folders only", "XDG_MUSIC_DIR=\"$HOME/Musik\"\n", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(PicturesFolderOf(c.file, home), c.expected) << c.what;
}

TEST(PicturesFolder, ComesFromTheConfigFolderElsePictures) {
    TempFolder folder;
    const ScopedEnv home("HOME", folder / "home");
    const ScopedEnv config("XDG_CONFIG_HOME", folder / "config");
    // The config folder does not exist yet, so this covers a missing user-dirs.dirs and not merely
    // one without the entry.
    EXPECT_EQ(PicturesFolder(), folder.path() / "home/Pictures");
    fs::create_directories(folder.path() / "config");
    std::ofstream(folder / "config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(PicturesFolder(), folder.path() / "home/Bilder");
    {
        // A relative XDG_CONFIG_HOME is ignored: ~/.config holds none here.
        const ScopedEnv relative("XDG_CONFIG_HOME", "config");
        EXPECT_EQ(PicturesFolder(), folder.path() / "home/Pictures");
    }
    // Opening the stream truncates the file, so the earlier $HOME/Bilder line is gone and the
    // relative entry stands alone. Nothing usable is left, and the result falls back to Pictures.
    std::ofstream(folder / "config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"Bilder\"\n";
    EXPECT_EQ(PicturesFolder(), folder.path() / "home/Pictures");
}

// Takes the calendar numbers as people write them and shifts them to what std::tm holds: years
// since 1900 and months from 0. At(2027, 1, 3, ...) stores tm_year 127 and tm_mon 0.
std::tm At(int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    return local;
}

TEST(ScreenshotName, DateAndTimeWithASuffixForLaterAttempts) {
    EXPECT_EQ(ScreenshotName(At(2027, 1, 3, 9, 5, 7), 1), "2027-01-03_09.05.07.png");
    EXPECT_EQ(ScreenshotName(At(2027, 12, 31, 23, 59, 59), 2), "2027-12-31_23.59.59-2.png");
    EXPECT_EQ(ScreenshotName(At(2027, 12, 31, 23, 59, 59), 10), "2027-12-31_23.59.59-10.png");
}

Surface Picture(std::uint32_t value) {
    Surface picture(640, 480);
    picture.BltColorFill(Rect{}, value);
    return picture;
}

TEST(WriteScreenshot, MakesTheFolderAndNeverWritesOverAFile) {
    TempFolder folder;
    const fs::path target = folder.path() / "Bilder/Zensora";
    const std::tm when = At(2027, 1, 3, 13, 24, 1);
    const Result<fs::path> first = WriteScreenshot(Picture(0x112233), target, when);
    ASSERT_TRUE(first) << first.GetError().message;
    EXPECT_EQ(first.Value(), target / "2027-01-03_13.24.01.png");
    // Someone's own file, and a link to elsewhere, where the next names would be.
    std::ofstream(target / "2027-01-03_13.24.01-2.png") << "mine";
    // The link points at nothing, so a check that follows links would call this name free. The
    // name must count as taken all the same, or the picture would be written through the link to a
    // place outside the folder.
    fs::create_symlink(folder.path() / "elsewhere", target / "2027-01-03_13.24.01-3.png");
    const Result<fs::path> second = WriteScreenshot(Picture(0x445566), target, when);
    ASSERT_TRUE(second) << second.GetError().message;
    EXPECT_EQ(second.Value(), target / "2027-01-03_13.24.01-4.png");
    EXPECT_EQ(ReadFile(target / "2027-01-03_13.24.01-2.png"), "mine");
    EXPECT_FALSE(fs::exists(folder.path() / "elsewhere"));
    const std::string png = ReadFile(second.Value());
    // The size is checked first because substr throws when its start lies past the end. A PNG has
    // an 8-byte signature, then the length and type of its first chunk, so width and height stand
    // at bytes 16 to 23, high byte first: 0x0280 is 640 and 0x01e0 is 480.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\xe0", 8));  // 640 x 480
    EXPECT_NE(png, ReadFile(first.Value()));
}

TEST(WriteScreenshot, SaysWhyWhenTheFolderCannotBeMade) {
    TempFolder folder;
    // A regular file with the parent's name makes creating the folder fail for every user, root
    // included, which taking away permissions would not.
    std::ofstream(folder / "Bilder") << "a file where the folder would be";
    const Result<fs::path> written =
        WriteScreenshot(Picture(0), folder.path() / "Bilder/Zensora", At(2027, 1, 3, 0, 0, 0));
    ASSERT_FALSE(written);
    EXPECT_NE(written.GetError().message.find("Bilder"), std::string::npos)
        << written.GetError().message;
}

TEST(ShownPath, WritesTheHomeFolderAsTilde) {
    EXPECT_EQ(ShownPath("/home/anna/Bilder/Zensora", "/home/anna"), "~/Bilder/Zensora");
    // The home folder has to match as whole path components: /home/anna is a plain text prefix of
    // /home/annabell too. With "/" as home, every absolute path would match, so it is not
    // shortened.
    EXPECT_EQ(ShownPath("/home/annabell/Bilder", "/home/anna"), "/home/annabell/Bilder");
    EXPECT_EQ(ShownPath("/srv/fotos", "/home/anna"), "/srv/fotos");
    EXPECT_EQ(ShownPath("/srv/fotos", "/"), "/srv/fotos");
}

// Pictures asked for back to back are all written, also when the writer goes at once.
TEST(ScreenshotWriter, WritesEveryPictureAskedForBeforeItGoes) {
    TempFolder folder;
    const ScopedEnv home("HOME", folder / "home");
    const ScopedEnv config("XDG_CONFIG_HOME", folder / "config");
    const std::tm when = At(2027, 1, 3, 13, 24, 1);
    {
        ScreenshotWriter writer;
        // The three requests share one time, so they compete for one name and must end up with no
        // suffix, -2 and -3. The writer is destroyed at the end of this block, and the files are
        // looked for only after that.
        for (std::uint32_t i = 0; i < 3; ++i) writer.Write(Picture(i * 0x010101), when);
    }
    const fs::path target = folder.path() / "home/Pictures/Zensora";
    for (const char* name :
         {"2027-01-03_13.24.01.png", "2027-01-03_13.24.01-2.png", "2027-01-03_13.24.01-3.png"})
        EXPECT_TRUE(fs::is_regular_file(target / name)) << name;
}

TEST(ScreenshotWriter, ReportsWhereEachPictureWentInOrder) {
    TempFolder folder;
    const ScopedEnv home("HOME", folder / "home");
    const ScopedEnv config("XDG_CONFIG_HOME", folder / "config");
    ScreenshotWriter writer;
    writer.Write(Picture(1), At(2027, 1, 3, 13, 24, 1));
    writer.Write(Picture(2), At(2027, 1, 3, 13, 24, 2));
    std::vector<fs::path> reported;
    // Results arrive from work that may not be finished, so an empty answer means "not yet" and
    // the loop sleeps before it asks again. A failed write ends the test through the ASSERT.
    while (reported.size() < 2) {
        if (auto result = writer.TakeResult()) {
            ASSERT_TRUE(*result) << result->GetError().message;
            reported.push_back(result->Value().filename());
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(reported,
              (std::vector<fs::path>{"2027-01-03_13.24.01.png", "2027-01-03_13.24.02.png"}));
    // Each result is handed out once, so nothing is left after two requests and two answers.
    EXPECT_FALSE(writer.TakeResult().has_value());
}

}  // namespace
}  // namespace zensora
