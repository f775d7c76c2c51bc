/*
 * Builds a sound from its JSON description, splitting off the vibration time and leaving the rest
 * to the synthesiser.
 */
#include "platform/audio/AudioClip.h"

#include <nlohmann/json.hpp>

#include "platform/core/Content.h"

namespace platform {

std::shared_ptr<const AudioClip> LoadAudioClip(const Json& description, const std::string& file,
                                               const std::string& name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    if (!description.is_object() || !description.contains("vibrate")) {
        clip->samples = Synthesize(description, file);
        return clip;
    }
    const Json& vibrate = description["vibrate"];
    // Both 0 and 1 are accepted. Checking first means a bad value fails before any samples are
    // made.
    if (!vibrate.is_number() || vibrate.get<double>() < 0 || vibrate.get<double>() > 1)
        throw LoadError(file + ": vibrate: expected seconds from 0 to 1");
    clip->vibrate = vibrate.get<double>();
    // Copied because the description is const and a key must go.
    Json sound = description;  // the rest is the synthesiser's
    sound.erase("vibrate");
    clip->samples = Synthesize(sound, file);
    return clip;
}

}  // namespace platform
