#pragma once
// Loads music files on a thread of its own, so that a slow file (a MIDI file whose
// sound font must be read, an MP3 with megabytes of cover pictures, a slow disk) never
// holds up the game. One request at a time; a newer request replaces an older one. Each
// request comes with its cancel flag: setting it makes the decoder's reads fail, so a
// load ends at once, and the loader sets it itself when it is destroyed.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>

#include "media/codecs/budgeted_reader.h"
#include "media/codecs/music_file.h"

namespace zensora {

// A loaded track and its length where its decoder cannot tell (MidiLength).
struct LoadedMusic {
    MusicPtr music;
    std::optional<double> seconds;
};

class MusicLoader {
  public:
    // Needs the mixer open for as long as it lives.
    MusicLoader();
    MusicLoader(const MusicLoader&) = delete;
    MusicLoader& operator=(const MusicLoader&) = delete;
    ~MusicLoader();

    // Asks for the opened file and returns the ticket for its result.
    std::uint64_t Request(OpenedMusic music, CancelFlag cancel);
    // The result for `ticket` once it is loaded (null when the file cannot be played);
    // nothing while it is still loading.
    std::optional<LoadedMusic> Take(std::uint64_t ticket);

  private:
    struct Job {
        std::uint64_t ticket;
        OpenedMusic music;
        CancelFlag cancel;
    };
    void Run(const std::stop_token& stop);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::uint64_t lastTicket_ = 0;
    std::optional<Job> request_;
    CancelFlag loading_;  // the cancel flag of the load under way
    std::optional<std::pair<std::uint64_t, LoadedMusic>> result_;
    std::jthread thread_;  // last: starts after, and stops before, everything above
};

}  // namespace zensora
