#pragma once
// What the surface checks keep going besides the display: the background music.

namespace zensora {

class MusicUpkeep {
  public:
    virtual ~MusicUpkeep() = default;
    virtual void TestMusic() = 0;
};

}  // namespace zensora
