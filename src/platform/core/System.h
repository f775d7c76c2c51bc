#pragma once

namespace platform {

class World;
class Object;

// An engine subsystem with work in fixed phases of the frame (see World::Frame).
class System {
public:
    virtual ~System() = default;
    virtual void Input(World&) {}      // 1: route input to on-screen controls
    virtual void Collision(World&) {}  // 2: contact and overlap notices
    virtual void Animate(World&) {}    // 6: animation controllers, particles, audio
    virtual void SceneLoaded(World&) {}
    virtual void SceneUnloading(World&) {}
};

}  // namespace platform
