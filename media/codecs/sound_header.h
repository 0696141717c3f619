#pragma once
// Checks the headers of the chunked sound formats (RIFF/WAVE and AIFF) before a decoder
// sees them: SDL_mixer divides by the channel count, rate and block size they declare,
// and trusts the format chunk to come before the sound data.
#include <cstdint>
#include <functional>
#include <span>

namespace zensora {

// Fills `out` with the bytes at `offset`; false when the file has fewer.
using ReadAt = std::function<bool(std::uint64_t offset, std::span<std::uint8_t> out)>;

// A RIFF/WAVE file whose format chunk, before its data chunk, declares channels, a rate,
// a byte rate, a block size and a sample size, none of them 0.
bool WaveHeaderIsSound(const ReadAt& read, std::uint64_t fileSize);
// A FORM/AIFF (or AIFC) file with a sound data chunk and a common chunk declaring
// channels, a sample size and a rate of at least 1 Hz.
bool AiffHeaderIsSound(const ReadAt& read, std::uint64_t fileSize);
// How much of an AIFF file its decoder needs to see: the form as its header declares it,
// and at least up to the end of its sound data chunk, never more than the file. Whatever
// follows (zeros of a broken copy) the decoder would otherwise walk 8 bytes at a time at
// every start, taking each 8 zero bytes for another empty chunk.
std::uint64_t AiffFormBytes(const ReadAt& read, std::uint64_t fileSize);

}  // namespace zensora
