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
    // Seconds the device vibrates each time the sound plays at a volume above 0 (content:
    // "vibrate", 0 to 1; 0, the default, none), where the device can: a dash's tick, a
    // death's thud. A silenced sound does not vibrate either.
    double vibrate = 0;

    double seconds() const { return samples.seconds(); }
};

// The content loader for sounds; throws LoadError naming the file and the field.
std::shared_ptr<const AudioClip> LoadAudioClip(const Json& description, const std::string& file,
                                               const std::string& name);

}  // namespace platform
