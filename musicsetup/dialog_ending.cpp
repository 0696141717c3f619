#include "musicsetup/dialog_ending.h"

#include "settings/settings_entry.h"

namespace zensora {

std::string SettingsStore::Read() const {
    return file_ ? ReadMusicPath(*file_) : ReadMusicPath();
}

bool SettingsStore::Write(const std::string& path, std::string* error) const {
    return file_ ? WriteMusicPath(*file_, path, error) : WriteMusicPath(path, error);
}

int FinishDialog(Ending ending, const OptionsForm& form, const SettingsStore& store,
                 std::ostream& errors) {
    if (ending == Ending::CloseBox)
        return 0;
    std::string error;
    if (store.Write(form.OkValue(), &error))
        return 0;
    errors << "melbrix: the music folder could not be stored: " << error << "\n";
    return 1;
}

}  // namespace zensora
