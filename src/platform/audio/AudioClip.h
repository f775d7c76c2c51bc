#pragma once
// A sound as content: content/sounds/NAME.json, synthesised when first used.
#include <memory>
#include <string>

#include "platform/audio/Synth.h"

namespace platform {

struct AudioClip {
    static constexpr const char* kKind = "sounds";
    std::string name;
    ClipSamples samples;

    double seconds() const { return samples.seconds(); }
};

// The content loader for sounds; throws LoadError naming the file and the field.
std::shared_ptr<const AudioClip> LoadAudioClip(const Json& description, const std::string& file,
                                               const std::string& name);

}  // namespace platform
