/*
 * Renders a sound effect in two passes over its voices. The first finds the clip's length and
 * whether it is stereo, which the mix must know before its buffers are allocated; the second
 * renders each voice, shapes it with its envelope and adds it at its delay. An effect without
 * "voices" is read as one voice from the root itself.
 */
#include "platform/audio/synth/Clips.h"
#include "platform/audio/synth/Description.h"
#include "platform/audio/synth/Mix.h"
#include "platform/audio/synth/Tone.h"

namespace platform::synth {

ClipSamples SynthesizeEffect(const Node& root) {
    std::vector<Voice> voices;
    double volume = 1;
    if (root.Has("voices")) {
        root.Allow({"voices", "volume", "seed"});
        volume = root.Number("volume", 1, kUnit);
        const auto seed = static_cast<std::uint32_t>(root.Integer("seed", 1, kSeed));
        const Node list = root.Child("voices");
        const std::size_t n = list.ArraySize(false);
        for (std::size_t i = 0; i < n; ++i)
            voices.push_back(ReadVoice(list.At(i), seed + static_cast<std::uint32_t>(i)));
    } else {
        voices.push_back(ReadVoice(root, 1));
    }

    Mix mix;
    std::size_t frames = 0;
    for (const Voice& v : voices) {
        mix.stereo = mix.stereo || v.tone.pan != 0;
        frames = std::max(frames, Samples(v.delay) + Samples(v.duration));
    }
    mix.Resize(AtLeastOne(frames));
    for (const Voice& v : voices) {
        const std::size_t total = Samples(v.duration);
        // The release is taken out of the duration: 1 s with a 0.5 s release is held for 11025
        // samples and fades for 11025. The min keeps total - release from wrapping round when the
        // release is the longer.
        const std::size_t release = std::min(total, Samples(v.tone.env.release));
        const EnvelopeShape env(v.tone.env, total - release);
        std::vector<float> raw(env.Audible(total));
        // The sweep is timed over total even when raw is shorter, so cutting an inaudible end does
        // not speed it up.
        RenderRaw(v.tone, v.freq, total, raw);
        mix.AddNote(raw, env.Segments(raw.size()), static_cast<float>(v.tone.volume),
                    Samples(v.delay), v.tone.pan, false);
    }
    return mix.Finish(volume, false);
}

}  // namespace platform::synth
