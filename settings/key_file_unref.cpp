/*
 * Lets a KeyFilePtr give back its GLib reference when it is destroyed.
 */
#include "settings/key_file_unref.h"

#include <glib.h>

namespace zensora {

void KeyFileUnref::operator()(GKeyFile* keys) const {
    g_key_file_unref(keys);
}

}  // namespace zensora
