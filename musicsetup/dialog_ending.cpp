/*
 * Turns the dialog's ending into a settings write and an exit status; a store made without a file
 * uses the overloads that locate the per-user one.
 */
#include "musicsetup/dialog_ending.h"

#include "settings/settings_entry.h"

namespace zensora {

std::string SettingsStore::Read() const {
    return file_ ? ReadMusicPath(*file_) : ReadMusicPath();
}

Result<void> SettingsStore::Write(const std::string& path) const {
    return file_ ? WriteMusicPath(*file_, path) : WriteMusicPath(path);
}

int FinishDialog(Ending ending, const OptionsForm& form, const SettingsStore& store,
                 std::ostream& errors) {
    if (ending == Ending::CloseBox)
        return 0;
    // The value is empty when no music is chosen, and that is written like a folder.
    const Result<void> stored = store.Write(form.OkValue());
    if (stored)
        return 0;
    errors << "melbrix: the music folder could not be stored: " << stored.GetError().message
           << "\n";
    return 1;
}

}  // namespace zensora
