/*
 * Builds a clip by synthesising its samples from the JSON description, then hands it out shared
 * and read-only.
 */
#include "platform/audio/AudioClip.h"

namespace platform {

std::shared_ptr<const AudioClip> LoadAudioClip(const Json& description, const std::string& file,
                                               const std::string& name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples = Synthesize(description, file);
    return clip;
}

}  // namespace platform
