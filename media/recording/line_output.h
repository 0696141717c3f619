#pragma once
// Where a recording's lines go. The recorder hands over whole lines; a file output passes
// them to the kernel at once, so that what was handed over survives the process.
#include <ostream>
#include <string_view>

namespace zensora {

class LineOutput {
  public:
    virtual ~LineOutput() = default;
    // Takes whole lines, each with its newline.
    virtual void Write(std::string_view lines) = 0;
};

// Lines into a std::ostream: for tests, benchmarks and standard output.
class StreamLineOutput final : public LineOutput {
  public:
    explicit StreamLineOutput(std::ostream& out) : out_(out) {}
    void Write(std::string_view lines) override {
        out_.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    }
    bool Good() const { return static_cast<bool>(out_); }

  private:
    std::ostream& out_;
};

}  // namespace zensora
