#include "platform/engine/Install.h"

#include <iostream>

#include "platform/anim/Install.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/audio/LateAudioDevice.h"
#include "platform/engine/Engine.h"
#include "platform/physics/CollisionSystem.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/purchasing/PurchasingSystem.h"
#include "platform/render/ParticlesInstall.h"
#include "platform/render/RenderInstall.h"
#include "platform/ui/UiInstall.h"
#include "platform/ui/UiSystem.h"

namespace platform {

namespace {
std::unique_ptr<AudioDevice> ChooseAudio(World& world, const EngineOptions& options) {
    if (options.audioDevice) return options.audioDevice();
    if (options.headless) return std::make_unique<HeadlessAudioDevice>();
    auto open = [&world] {
        return OpenAudioDevice([&world](const std::string& line) {
            // Said once: on stderr by the log's echo where it has one (the desktop game).
            if (!world.log().echoes()) std::cerr << line << "\n";
            world.log().Write(line);
        });
    };
    if (options.lateAudio) return std::make_unique<LateAudioDevice>(open);
    return open();
}
}  // namespace

// The one place subsystems are wired in, in frame order: purchase notices, input/UI, collision,
// animation, particles, audio; drawing is the backend's, after the frame.
void InstallPlatform(Registry& registry, World& world, const EngineOptions& options) {
    InstallPurchasing(registry, world,
                      {.systemNetwork = !options.headless,
                       .offline = options.offline,
                       .askInDialogue = !options.headless,
                       .noStore = options.noStore});
    InstallUi(registry, world);
    InstallRender(registry, world);
    RegisterPhysics(registry, world);
    InstallAnimation(registry, world);
    InstallParticles(registry, world);
    RegisterAudio(registry, world.content());
    AudioSystem& audio = AddAudioSystem(world, ChooseAudio(world, options));
    // Button clicks play as one-shots, so a click that leaves the scene is still heard.
    if (auto* ui = world.GetSystem<UiSystem>())
        ui->SetSoundPlayer([&audio](const auto& clip, float v) { audio.PlayOneShot(clip, v); });
}

std::function<int()> ContactCounter(World& world) {
    auto* s = world.GetSystem<CollisionSystem>();
    if (!s) return {};
    return [s] { return static_cast<int>(s->ContactCount()); };
}

}  // namespace platform
