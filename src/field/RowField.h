#pragma once
// What the obstacle generators share: six live rows in two batches of three, scrolled down
// every frame, drained before a stage change and rebuilt fresh after a one-second transition;
// rows whose first piece may be stretched; in levels 3 and 4, special obstacles that take a
// piece's or a row's place and start to move when the character comes near.
//
// Each generator declares its own fields by the game's names; the operations below work on any
// generator that has the fields they name, so level 4 runs level 3's operations on its own
// fields and no step is written twice. A generator befriends RowOps<ItsClass> and calls these
// from its own operations of the same name, so its code still reads as its steps.
#include <cstddef>
#include <string_view>
#include <vector>

#include "field/ObstacleDestroyer.h"
#include "level/LevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Content.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/ui/Label.h"

namespace game::rows {

inline constexpr int kRows = 6;
inline constexpr float kFieldBottomY = 9.5f;  // the first row of a fresh field
// A first piece at this vertical scale is unstretched.
inline constexpr float kUnstretched = 3;
inline constexpr float kStretchStep = 0.1f;  // upward shift per unit of scale beyond kUnstretched

using Rows = std::vector<platform::ObjectHandle>;

// Each live row moved by `step` downwards along its own axes.
void MoveDown(Rows& rows, float step);
void DestroyAll(platform::World& world, Rows& rows);
// A clone of the template, placed at its own x and height y (a jump, not a move).
platform::Object& CloneAt(platform::World& world, const platform::Asset<platform::TemplateAsset>& t,
                          float y);
// How far a first piece of this vertical scale lifts what is placed above it.
inline float StretchOffset(float yScale) {
    return (yScale - kUnstretched) * kStretchStep;
}
// The table of stretch scales, drawn one in three each.
inline constexpr int kScales[3] = {9, 12, 18};
// The background's pulse: cleared while the field changes, set when the new stage begins, so
// that it plays at every stage change, not only the first.
void SetBurst(LevelManager& lvl, bool on);

// The goal label: the time that unlocks level `next`, or once it is open the achievement's,
// in the chosen language ("Language" 0 English, any other Spanish).
struct GoalTexts {
    const char* english;
    const char* englishUnlocked;
    const char* spanish;
    const char* spanishUnlocked;
};
void SetGoalText(platform::World& world, platform::Label& label, int next, const GoalTexts& t);

// Raises a world position by dy (x kept, depth 0).
void Lift(platform::Object& o, float dy);

template <class G>
struct RowOps {
    // Every frame: the rows scroll down, unless a stage transition holds them.
    static void MoverObstaculos(G& g) {
        if (!g.Transicion.IsNone()) return;
        g.MoveSpeed = g.ActualSpeed * g.clock().DeltaTime();
        MoveDown(g.ActualObstacle, g.MoveSpeed);
    }

    // Every frame while regeneration is on: at either checkpoint second the field starts
    // draining towards the next stage.
    static void AumentarDificultad(G& g, float first, float second) {
        if (!g.Habilitado) return;
        const float s = g.LvlManager->Segundos;
        if (s == first || s == second) g.Habilitado = false;
    }

    // A regeneration request while draining: the first is ignored, the second starts the
    // transition. Returns whether it did (the caller then switches the stage values).
    static bool DrainRequest(G& g) {
        g.ContInhab += 1;
        if (g.ContInhab != 2) return false;
        g.Transicion = g.StartRoutine(g.NextLevel());
        g.ContInhab = 0;
        return true;
    }

    // The stage transition: the banner shows over an empty field for a second, then a fresh
    // field is built from the bottom and moves again.
    static platform::Routine NextLevel(G& g, void (G::*generate)()) {
        g.SpeedUp->SetBool("Aparecer", true);
        SetBurst(*g.LvlManager, false);
        DestroyAll(g.world(), g.ActualObstacle);
        co_await platform::WaitSeconds{1.0f};
        g.Habilitado = true;
        g.DefaultY = kFieldBottomY;
        (g.*generate)();
        g.Primeros = true;
        g.Transicion.Reset();
        g.DestroyerScript->CantObst = 0;
        g.ToObst = kRows;
        g.SpeedUp->SetBool("Aparecer", false);
        SetBurst(*g.LvlManager, true);
    }

    // Which batch the next rebuild refills: rows 0..2 and 3..5 alternately.
    static void NextBatch(G& g) {
        if (g.Primeros) {
            g.FromObst = 0;
            g.ToObst = 3;
        } else {
            g.FromObst = 3;
            g.ToObst = 6;
        }
        g.Primeros = !g.Primeros;
    }

    // The topmost row, entry ToObst - 1; null before a field exists or once it is gone.
    static platform::Object* TopRow(G& g) {
        if (g.ToObst < 1 || g.ToObst > kRows) return nullptr;
        return g.ActualObstacle[static_cast<std::size_t>(g.ToObst - 1)].get();
    }

    // GetRandomScale: one of 9, 12, 18.
    static int GetRandomScale(G& g) {
        g.RndScale = kScales[g.world().random().Range(0, 3)];
        return g.RndScale;
    }

    // RandomScale's stretch of row f's first piece to n: the piece grows about its centre,
    // the pieces above it and then the row rise by SumScale, so the piece keeps its lower end
    // and the others sit on its new upper end. Returns SumScale.
    static float Stretch(G& g, int f, int n) {
        platform::Object& row = *g.ActualObstacle[static_cast<std::size_t>(f)];
        platform::Object* first = row.child(0);
        if (!first) return g.SumScale = 0;
        const platform::Vec3 s = first->localScale();
        first->SetLocalScale({s.x, static_cast<float>(n), s.z});
        g.SumScale = StretchOffset(first->localScale().y);
        g.Childs = row.childCount();
        for (int i = 1; i < g.Childs; ++i) {
            g.ActualChild = row.child(i)->handle();
            Lift(*g.ActualChild, g.SumScale);
        }
        Lift(row, g.SumScale);
        return g.SumScale;
    }

    // RandomScale (one row in three is stretched); the rows above it move up by `lift` times
    // the shift (level 2 once, levels 3 and 4 twice).
    static void RandomScale(G& g, int f, float lift) {
        if (g.world().random().Range(0, 3) != 0) return;
        const float sum = Stretch(g, f, g.GetRandomScale());
        g.DefaultY += lift * sum;
    }
};

}  // namespace game::rows
