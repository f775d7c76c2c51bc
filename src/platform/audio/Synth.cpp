#include "platform/audio/Synth.h"

#include <array>

#include "platform/audio/synth/Clips.h"
#include "platform/audio/synth/Node.h"

// The synthesiser's parts live in platform/audio/synth/: reading a description (Node.h), what it
// asks for (Description), rendering one tone (Tone), mixing to the output (Mix), and the two
// kinds of clip (Effect.cpp, Music.cpp).

namespace platform {

using synth::MidiHz;
using synth::Node;

bool NoteFrequency(const std::string& name, double& hz) {
    static constexpr std::array<int, 7> kSemis{9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name.size() > 3 || name[0] < 'A' || name[0] > 'G') return false;
    int semi = kSemis[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#')
        ++semi, ++i;
    else if (name[i] == 'b')
        --semi, ++i;
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return false;
    const int midi = 12 * (name[i] - '0' + 1) + semi;
    hz = MidiHz(midi);
    return true;
}

ClipSamples Synthesize(const Json& description, const std::string& file) {
    const Node root(description, "", file);
    root.ExpectObject();
    return root.Has("tracks") ? synth::SynthesizeMusic(root) : synth::SynthesizeEffect(root);
}

}  // namespace platform
