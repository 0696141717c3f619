#pragma once
// Ownership of a GLib keyfile, declared without GLib's headers so that the settings entry's
// header does not bring them to every program that includes it.
#include <memory>

using GKeyFile = struct _GKeyFile;

namespace zensora {

struct KeyFileUnref {
    void operator()(GKeyFile* keys) const;
};

using KeyFilePtr = std::unique_ptr<GKeyFile, KeyFileUnref>;

}  // namespace zensora
