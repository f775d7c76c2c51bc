#include "platform/render/RenderPass.h"

#include <cmath>
#include <numbers>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/PartDrawers.h"
#include "platform/render/Particles.h"
#include "platform/render/RenderList.h"
#include "platform/render/Sprite.h"

namespace platform {

namespace {

Vec2 Abs(Vec2 v) {
    return {std::fabs(v.x), std::fabs(v.y)};
}
Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

Vec2 Rotate(Vec2 v, float degrees) {
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// `camera`: the scene's main camera, or null.
void SetCamera(const Object* camera, DrawList& list) {
    WorldCamera cam;
    Color background{0.035f, 0.039f, 0.078f, 1};
    if (const Object* o = camera) {
        if (const auto* c = o->Get<Camera>(); c && c->enabled()) {
            cam.centre = o->position().xy();
            if (c->viewHeight > 0) cam.viewHeight = c->viewHeight;
            background = c->background;
        }
    }
    list.SetCamera(cam);
    list.SetBackground(background);
}

void AddTriangle(DrawList& list, const Sprite& s, Vec2 centre, Vec2 size, float rotation) {
    // Pointing up from the base; turned about the object's pivot, not the centroid.
    const Vec2 corners[3] = {
        {-size.x / 2, -size.y / 2}, {size.x / 2, -size.y / 2}, {0, size.y / 2}};
    Vec2 p[3];
    for (int i = 0; i < 3; ++i) {
        const Vec2 r = Rotate(corners[i], rotation);
        p[i] = {centre.x + r.x, centre.y + r.y};
    }
    list.AddTriangle(DrawSpace::World, p[0], p[1], p[2], s.color, s.order);
}

void AddSprite(DrawList& list, const Object& o, const Sprite& s) {
    if (!s.visible() || s.color.a <= 0) return;
    const Object::Placement at = o.placement();
    const Vec3 scale = at.scale;
    const Vec2 size = Abs(Mul(s.size, {scale.x, scale.y}));
    const Vec2 centre = at.position.xy();
    const float rotation = o.localRotation();
    const float unit = std::fabs(scale.x);  // strokes and corners follow the width
    constexpr auto W = DrawSpace::World;
    switch (s.shape) {
        case SpriteShape::Rect:
            list.AddRect(W, centre, size, s.color, s.order).Rotated(rotation);
            break;
        case SpriteShape::RoundRect:
            list.AddRoundRect(W, centre, size, s.radius * unit, s.color, s.order).Rotated(rotation);
            break;
        case SpriteShape::Circle:
            list.AddEllipse(W, centre, size, s.color, s.order).Rotated(rotation);
            break;
        case SpriteShape::Triangle:
            AddTriangle(list, s, centre, size, rotation);
            break;
        case SpriteShape::Outline:
            list.AddOutline(W, centre, size, s.thickness * unit, s.color, s.order)
                .Rotated(rotation);
            break;
        case SpriteShape::Pixels:
            if (!s.art) return;
            list.AddPixels(W, centre, size, s.art->grid, s.color, s.order).Rotated(rotation).flat =
                s.mode() == DrawMode::Silhouette;
            break;
    }
}

// Live particles in world space, at the order of the emitter's own sprite (a trail sits with
// the character it follows), else 0.
void AddParticles(DrawList& list, const Object& o, const Particles& p) {
    const auto* sprite = o.Get<Sprite>();
    const int order = sprite ? sprite->order : 0;
    for (const Particle& q : p.live()) {
        if (q.color.a <= 0 || q.size <= 0) continue;
        if (q.shape == ParticleShape::Circle)
            list.AddEllipse(DrawSpace::World, q.position, {q.size, q.size}, q.color, order);
        else
            list.AddRect(DrawSpace::World, q.position, {q.size, q.size}, q.color, order);
    }
}

// How many parts ahead the pass asks for an object and its part to be read: each frame's fills
// have pushed them out of the cache, and one read after another would each wait on memory.
constexpr std::size_t kAhead = 4;

}  // namespace

void BuildDrawList(World& world, DrawList& list) {
    list.Clear();
    RenderList& parts = RenderListOf(world);
    parts.Refresh(world, world.GetSystem<PartDrawers>());
    // The first active object tagged "MainCamera", as World::MainCamera finds it.
    const Object* camera = nullptr;
    for (const Object* o : parts.cameras())
        if (o->activeInHierarchy()) {
            camera = o;
            break;
        }
    // An object's state is read once for its run of parts.
    const Object* reached = nullptr;
    bool shown = false;
    const std::span<const RenderList::Part> all = parts.parts();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const RenderList::Part& p = all[i];
        if (i + kAhead < all.size()) {
            __builtin_prefetch(all[i + kAhead].object);
            __builtin_prefetch(all[i + kAhead].part);
        }
        const Object& o = *p.object;
        if (&o != reached) reached = &o, shown = !o.pendingDestroy() && o.activeInHierarchy();
        if (!shown || !p.part->enabled()) continue;
        switch (p.kind) {
            case RenderList::Kind::Sprite:
                AddSprite(list, o, static_cast<const Sprite&>(*p.part));
                break;
            case RenderList::Kind::Particles:
                AddParticles(list, o, static_cast<const Particles&>(*p.part));
                break;
            case RenderList::Kind::Drawer:
                p.draw(list, o, *p.part, p.found);
                break;
        }
    }
    SetCamera(camera, list);
}

}  // namespace platform
