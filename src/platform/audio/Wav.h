#pragma once
// RIFF/WAVE encoding of synthesised clips: for listening to content while tuning it (sox,
// any player) and for tools that want a file.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/audio/Synth.h"

namespace platform {

// A complete 16-bit PCM WAV file in memory.
std::vector<std::uint8_t> EncodeWav(const ClipSamples& clip);

// Throws std::runtime_error naming the file when it cannot be written.
void WriteWav(const std::filesystem::path& file, const ClipSamples& clip);

}  // namespace platform
