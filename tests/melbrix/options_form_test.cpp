/*
 * Checks the options form and what ending its dialog writes to the settings file. A stored string
 * goes through Load into the form, clicks and drive changes alter it, and OkValue gives the string
 * to store, empty for no music. The form tests compare this state directly. The ending tests pass
 * the form to FinishDialog with a store on a real file, then look at the return code, the error
 * text and the file itself. Load has to come first, since before it no option is chosen.
 */
#include "musicsetup/options_form.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iterator>
#include <sstream>

#include "melbrix_fixture.h"
#include "musicsetup/dialog_ending.h"

namespace zensora {
namespace {

namespace fs = std::filesystem;

// Volumes: the root, two listable ones and one that is not ready; the program starts in
// vol_a/start.
class OptionsFormTest : public TemporaryTree {
  protected:
    void SetUp() override {
        // The base class must make root_ first, because the folders below are created under it.
        TemporaryTree::SetUp();
        vol_a_ = Folder("vol_a");
        vol_b_ = Folder("vol_b");
        start_ = Folder("vol_a/start");
        Folder("vol_a/Musik/Rock");
        Folder("vol_b/Hörspiele");
        // Tests name drives by their index here: 0 is the root, 1 vol_a, 2 vol_b and 3 the volume
        // whose folder is never created.
        volumes_ = {"/", vol_a_, vol_b_, root_ / "not_ready"};
    }

    // Gives the form as it stands right after Load, before any click, with the lists starting at
    // vol_a/start.
    OptionsForm Loaded(const std::string& stored) const {
        OptionsForm form(volumes_, start_);
        form.Load(stored);
        return form;
    }

    // Option 1 is no music: it alone is white, and the music frame is disabled with its list grey.
    static void ExpectNoMusicChosen(const OptionsForm& form) {
        EXPECT_EQ(form.ChosenOption(), 1);
        EXPECT_FALSE(form.MusicFrameEnabled());
        EXPECT_EQ(form.OptionColour(1), kWhite);
        EXPECT_EQ(form.OptionColour(2), kGrey);
        EXPECT_EQ(form.ListColour(), kGrey);
    }
    static void ExpectFolderChosen(const OptionsForm& form) {
        EXPECT_EQ(form.ChosenOption(), 2);
        EXPECT_TRUE(form.MusicFrameEnabled());
        EXPECT_EQ(form.OptionColour(1), kGrey);
        EXPECT_EQ(form.OptionColour(2), kWhite);
        EXPECT_EQ(form.ListColour(), kWhite);
    }

    fs::path vol_a_, vol_b_, start_;
    VolumeList volumes_;
};

TEST_F(OptionsFormTest, BeforeLoadNothingIsChosenAndTheListsShowTheStartFolder) {
    const OptionsForm form(volumes_, start_);
    EXPECT_EQ(form.ChosenOption(), 0);
    EXPECT_TRUE(form.MusicFrameEnabled());
    EXPECT_EQ(form.ListColour(), kWhite);
    EXPECT_EQ(form.Folders().Path(), start_);
    // Both "/" and vol_a contain the start folder; the longer match wins, hence 1 and not 0.
    EXPECT_EQ(form.Drive(), 1u);
}

TEST_F(OptionsFormTest, NoEntryOrNoneOpensWithoutMusic) {
    for (const char* stored : {"", "none"}) {
        SCOPED_TRACE(stored);
        const OptionsForm form = Loaded(stored);
        ExpectNoMusicChosen(form);
        EXPECT_EQ(form.Folders().Path(), start_);
        EXPECT_EQ(form.Drive(), 1u);
        // The word "none" is accepted on reading but is not written back: both inputs end as an
        // empty value.
        EXPECT_EQ(form.OkValue(), "");
    }
}

TEST_F(OptionsFormTest, StoredFolderOpensOnItsVolumeAndFolder) {
    const OptionsForm form = Loaded((vol_b_ / "Hörspiele").string());
    ExpectFolderChosen(form);
    EXPECT_EQ(form.Drive(), 2u);
    EXPECT_EQ(form.Folders().Path(), vol_b_ / "Hörspiele");
    EXPECT_EQ(form.OkValue(), (vol_b_ / "Hörspiele").string());
}

TEST_F(OptionsFormTest, StoredFolderThatCannotBeShownKeepsWhatTheListsShowed) {
    struct Case {
        std::string stored;
        std::optional<std::size_t> drive;
        fs::path folder;
    };
    // Each case gives the stored text, the drive then selected and the folder then shown. A stored
    // folder chooses option 2 even when it cannot be opened.
    const Case cases[] = {
        // gone: the drive change reached the volume's top, the folder step failed
        {(vol_b_ / "gone").string(), 2, vol_b_},
        // the volume is not ready: the drive list moves, the folder list stays
        {(root_ / "not_ready" / "Musik").string(), 3, start_},
        // a value from another system is a folder that does not exist, not a relative path
        {"C:\\Musik", 1, start_},
        {"None", 1, start_},
    };
    // These folders really exist below the folder made current further down. A form that resolved
    // the stored text as a relative path would therefore find them and fail the test.
    Folder("vol_a/start/C:\\Musik");
    Folder("vol_a/start/None");
    // The current folder belongs to the whole process, so it is put back before the next test and
    // before the tree is deleted.
    const fs::path previous = fs::current_path();
    fs::current_path(start_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const OptionsForm form = Loaded(c.stored);
        ExpectFolderChosen(form);
        EXPECT_EQ(form.Drive(), c.drive);
        EXPECT_EQ(form.Folders().Path(), c.folder);
        // OK gives the folder on show, not the text that was loaded: for vol_b/gone that is vol_b.
        EXPECT_EQ(form.OkValue(), c.folder.string());
    }
    fs::current_path(previous);
}

TEST_F(OptionsFormTest, OptionClicksSwitchEnablingColoursAndTheStoredValue) {
    OptionsForm form = Loaded("");
    form.ClickOption(2);
    ExpectFolderChosen(form);
    EXPECT_EQ(form.OkValue(), start_.string());  // untouched lists: the start folder
    form.ClickOption(1);
    ExpectNoMusicChosen(form);
    EXPECT_EQ(form.OkValue(), "");
}

TEST_F(OptionsFormTest, DriveChangeShowsTheFolderLastShownOnThatVolume) {
    OptionsForm form = Loaded("");
    form.ClickOption(2);
    form.ChangeDrive(2);
    EXPECT_EQ(form.Folders().Path(), vol_b_);  // first visit: the top
    form.ChangeDrive(1);
    EXPECT_EQ(form.Folders().Path(), start_);  // where the program started
    // The rows follow the path downwards, so the row before the current one is the parent, here
    // vol_a.
    ASSERT_TRUE(form.OpenFolder(form.Folders().CurrentRow() - 1));
    ASSERT_EQ(form.Folders().Path(), vol_a_);
    // The subfolders follow the current row in sorted order, and "Musik" comes before "start".
    ASSERT_TRUE(form.OpenFolder(form.Folders().CurrentRow() + 1));  // "Musik"
    ASSERT_EQ(form.Folders().Path(), vol_a_ / "Musik");
    // Leaving and returning must bring back Musik, the folder opened last, and not the start
    // folder.
    form.ChangeDrive(2);
    form.ChangeDrive(1);
    EXPECT_EQ(form.Folders().Path(), vol_a_ / "Musik");
    EXPECT_EQ(form.OkValue(), (vol_a_ / "Musik").string());
}

TEST_F(OptionsFormTest, VolumeThatIsNotReadyKeepsTheFolderForOk) {
    OptionsForm form = Loaded((vol_a_ / "Musik" / "Rock").string());
    // The drive selection moves to 3, but with nothing to list there the folder list and the value
    // for OK stay on Rock.
    form.ChangeDrive(3);
    EXPECT_EQ(form.Drive(), 3u);
    EXPECT_EQ(form.Folders().Path(), vol_a_ / "Musik" / "Rock");
    EXPECT_EQ(form.OkValue(), (vol_a_ / "Musik" / "Rock").string());

    fs::remove_all(vol_b_ / "Hörspiele");  // a remembered folder that vanished: the top
    form.ChangeDrive(2);
    EXPECT_EQ(form.Folders().Path(), vol_b_);
}

// Adds a settings file path two folders below the root. Neither folders nor file exist until a
// test or a save makes them.
class DialogEndingTest : public OptionsFormTest {
  protected:
    fs::path SettingsFile() const { return root_ / "config" / "VOK2003" / "settings.ini"; }
};

TEST_F(DialogEndingTest, OkStoresTheChoiceAndTheCloseBoxStoresNothing) {
    const SettingsStore store(SettingsFile());
    std::ostringstream errors;
    OptionsForm form = Loaded(store.Read());
    form.ClickOption(2);
    // Nothing exists at the settings path yet, so this save must create the folders as well as the
    // file.
    ASSERT_EQ(FinishDialog(Ending::Ok, form, store, errors), 0);
    EXPECT_EQ(store.Read(), start_.string());

    File("config/VOK2003/settings.ini", "# mine\n[Settings]\nMusicPath = /by/hand\n");
    const std::string before = Slurp(SettingsFile());
    OptionsForm closed = Loaded(store.Read());
    // The form now differs from the file, so a close box that stored anything would change the
    // bytes compared below.
    closed.ClickOption(1);
    EXPECT_EQ(FinishDialog(Ending::CloseBox, closed, store, errors), 0);
    EXPECT_EQ(Slurp(SettingsFile()), before);

    OptionsForm none = Loaded(store.Read());
    none.ClickOption(1);
    ASSERT_EQ(FinishDialog(Ending::Ok, none, store, errors), 0);
    // No music is stored as an empty value, which must load again as option 1.
    EXPECT_EQ(store.Read(), "");
    ExpectNoMusicChosen(Loaded(store.Read()));
    EXPECT_EQ(errors.str(), "");
}

TEST_F(DialogEndingTest, OkThatCannotStoreFailsWithTheReason) {
    // A regular file named config blocks the path, so the settings folder cannot be created below
    // it.
    File("config", "a file where the folder should be");
    const SettingsStore store(SettingsFile());
    OptionsForm form = Loaded("");
    form.ClickOption(2);
    std::ostringstream errors;
    EXPECT_EQ(FinishDialog(Ending::Ok, form, store, errors), 1);
    EXPECT_NE(errors.str().find("config"), std::string::npos) << errors.str();
}

TEST_F(DialogEndingTest, OkOnAFileMadeReadOnlyFailsAndLeavesItAsItIs) {
    const std::string before = "[Settings]\nMusicPath=/old\n";
    File("config/VOK2003/settings.ini", before);
    // Replacing a file by renaming another over it needs write permission on the folder only. The
    // file's own mode must therefore be respected by the save, not left to the system to enforce.
    fs::permissions(SettingsFile(), fs::perms(0444));
    const SettingsStore store(SettingsFile());
    OptionsForm form = Loaded(store.Read());
    form.ClickOption(1);
    std::ostringstream errors;
    EXPECT_EQ(FinishDialog(Ending::Ok, form, store, errors), 1);
    EXPECT_NE(errors.str().find("read-only"), std::string::npos) << errors.str();
    EXPECT_EQ(Slurp(SettingsFile()), before);
    EXPECT_EQ(fs::status(SettingsFile()).permissions(), fs::perms(0444));
    // Only the lock file, which saves leave on purpose, is beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(SettingsFile().parent_path()),
                            fs::directory_iterator()),
              2);
    EXPECT_TRUE(fs::is_regular_file(SettingsFile().string() + ".lock"));
}

// The settings file a link to a private file elsewhere, a stray line in it, and the temporary
// of a save that was killed beside it: OK stores the choice there and loses nothing.
TEST_F(DialogEndingTest, OkWritesThroughALinkKeepingModeAndLinesAndTidiesUp) {
    File("dotfiles/zensora.ini", "# mine\n\n[Settings]\nMusicPath=/old\nmy own line\n");
    // The half-written value in this leftover must not be read in place of /old.
    File("dotfiles/zensora.ini.saving-K1lled", "[Settings]\nMusicPath=/half");
    const fs::path target = root_ / "dotfiles" / "zensora.ini";
    fs::permissions(target, fs::perms(0600));
    fs::create_directories(SettingsFile().parent_path());
    fs::create_symlink(target, SettingsFile());

    const SettingsStore store(SettingsFile());
    EXPECT_EQ(store.Read(), "/old");
    OptionsForm form = Loaded(store.Read());
    form.ClickOption(1);
    std::ostringstream errors;
    ASSERT_EQ(FinishDialog(Ending::Ok, form, store, errors), 0) << errors.str();
    // Renaming a new file over the settings path would replace the link itself and leave the
    // target with the old value.
    EXPECT_TRUE(fs::is_symlink(SettingsFile()));
    // Only the value after MusicPath= changes; the comment, the blank line and the stray line stay
    // where they were.
    EXPECT_EQ(Slurp(target), "# mine\n\n[Settings]\nMusicPath=\nmy own line\n");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0600));
    // Just zensora.ini is left: the killed save's temporary is gone, and no lock file stays in the
    // target's folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()),
              1);
}

// A FIFO in the settings file's place: the dialog starts without waiting for a writer, and OK
// fails with the reason rather than writing into it.
TEST_F(DialogEndingTest, AFifoForTheSettingsFileIsNeitherWaitedForNorWrittenThrough) {
    fs::create_directories(SettingsFile().parent_path());
    // Opening a FIFO for reading normally blocks until a writer opens it, so a plain open in Read
    // would hang this test.
    ASSERT_EQ(mkfifo(SettingsFile().c_str(), 0644), 0);
    const SettingsStore store(SettingsFile());
    OptionsForm form = Loaded(store.Read());
    ExpectNoMusicChosen(form);
    form.ClickOption(2);
    std::ostringstream errors;
    EXPECT_EQ(FinishDialog(Ending::Ok, form, store, errors), 1);
    EXPECT_NE(errors.str().find("not a regular file"), std::string::npos) << errors.str();
    // It must still be a FIFO: the failed save may not put a regular file in its place either.
    EXPECT_TRUE(fs::is_fifo(SettingsFile()));
}

}  // namespace
}  // namespace zensora
