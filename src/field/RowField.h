#pragma once
// What the obstacle generators share: six live rows in two batches of three, scrolled down
// every frame, drained before a stage change and rebuilt fresh after a one-second transition;
// rows whose first piece may be stretched; in levels 3 and 4, special obstacles that take a
// piece's or a row's place and start to move when the character comes near.
//
// The state they share is declared once, by the game's names: RowState (every generator),
// StretchRowState (levels 2 to 4, rows whose first piece stretches) and SpecialRowState (levels
// 3 and 4, the special obstacles). A generator derives from the one it needs and calls its
// DescribeRows from its own Describe, beside its own fields. The steps below (RowOps) work on
// any generator that has the fields they name, so level 4 runs level 3's steps on its own state
// and no step is written twice; a generator befriends RowOps<ItsClass> and calls them from its
// frame, its operations and its routines.
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "field/ObstacleDestroyer.h"
#include "level/Hint.h"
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

// Each live row moved `step` world units downwards (Object::Translate).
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

// The movement a special obstacle's piece takes ("Move" 1 slides it one lane left, 2 one lane
// right): the one drawn, unless the lane it would settle in holds another piece of its row; then
// the other, or 3 (it folds away where it stands) when both do. A moving piece never settles
// on another.
int FreeSlide(const platform::Object& special, const platform::Object& mover, int drawn);

// Raises a world position by dy (x kept, depth 0).
void Lift(platform::Object& o, float dy);

// Levels 3 and 4: rows 6 apart, each placed with its own stretch and maybe a special obstacle.
inline constexpr float kSpecialRowGap = 6;
// A special obstacle takes this fraction of the vertical scale of what it replaces.
inline constexpr float kSpecialScaleDivisor = 4.6f;

// Which part of a freshly placed row a special obstacle replaces, and by which template.
struct Exchange {
    int piece = -1;       // the piece's index, or -1 for the whole row
    std::size_t special;  // index into the generator's templates
    float localX = 0;     // where a piece's replacement stands in the row
};
// By the template index drawn (0..2 normal rows, 3..5 alternative ones) and the clone's name,
// compared exactly. A special "Obstaculo 1" row draws which of its two pieces goes.
Exchange ChooseExchange(platform::World& world, int drawn, std::string_view rowName);

// The row state of every generator.
struct RowState {
    // The scroll speed and the background's stage-1 colours until the scene sets them.
    RowState(float speed, platform::Color from, platform::Color to)
        : InitialSpeed(speed), ActualSpeed(speed), DefaultFrom(from), DefaultTo(to) {}

    platform::Ref<platform::Label> NextLvlAt;
    platform::Ref<LevelManager> LvlManager;
    platform::Ref<ObstacleDestroyer> DestroyerScript;
    std::vector<platform::Asset<platform::TemplateAsset>> Obstaculos;
    platform::Ref<platform::Animator> SpeedUp;
    float InitialSpeed;
    float ActualSpeed;
    bool Habilitado = true;
    platform::Color DefaultFrom;
    platform::Color DefaultTo;
    platform::RoutineHandle Transicion;
    int RandomObstacle = 0;
    int FromObst = 0;
    int ToObst = 0;
    int ContInhab = 0;
    int Dificultad = 1;
    float DefaultY = kFieldBottomY;
    float MoveSpeed = 0;
    bool Primeros = true;
    Rows ActualObstacle = Rows(kRows);

    // Whether the scene sets Habilitado (level 4's player controller clears it for the ending,
    // so there it is public) or only the game does.
    enum class Regeneration { GameState, SceneSet };
    // Declares the fields above; the scene gives at least `templates` row templates.
    void DescribeRows(platform::Fields& f, std::size_t templates,
                      Regeneration habilitado = Regeneration::GameState);
};

// Levels 2 to 4: rows whose first piece may be stretched.
struct StretchRowState : RowState {
    using RowState::RowState;

    int RndScale = 0;
    int Childs = 0;
    float SumScale = 0;
    platform::ObjectHandle ActualChild;

    void DescribeRows(platform::Fields& f, std::size_t templates,
                      Regeneration habilitado = Regeneration::GameState);
};

// Levels 3 and 4: special obstacles, from the normal or the alternative set of rows.
struct SpecialRowState : StretchRowState {
    using StretchRowState::StretchRowState;

    platform::Ref<Hint> SlideHint;  // optional: explains the sliding blocks, once
    platform::ObjectHandle ActualMoveObstacle;
    int MinRnd = 0;
    int MaxRnd = 0;
    int ProbSpecialObst = 0;

    void DescribeRows(platform::Fields& f, std::size_t templates,
                      Regeneration habilitado = Regeneration::GameState);
};

// A stage's scroll speed and background colours, set as the field changes to it. Each level
// lists its stages, first to last, in one table at the top of its file, an entry deriving from
// this with the level's own values beside. The first stage's speed and colours are the scene's
// (InitialSpeed, DefaultFrom, DefaultTo), so its entry leaves them empty.
struct Stage {
    float speed;
    platform::Color from, to;
};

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
        if (!SecondDrainRequest(g)) return false;
        StartTransition(g);
        return true;
    }
    // Its two halves: counting the request (true on the second) and starting the transition.
    static bool SecondDrainRequest(G& g) {
        g.ContInhab += 1;
        return g.ContInhab == 2;
    }
    static void StartTransition(G& g) {
        g.Transicion = g.StartRoutine(g.NextLevel());
        g.ContInhab = 0;
    }

    // The field changes to the next stage (Dificultad counts it): the stage's speed and
    // colours from the level's table of its stages. Returns the entry, for the level's own
    // values, or null past the table's end, where only the count changes.
    template <class S, std::size_t N>
    static const S* NextStage(G& g, const S (&stages)[N]) {
        const int d = g.Dificultad;
        g.Dificultad = d + 1;
        if (d < 1 || d >= static_cast<int>(N)) return nullptr;
        const S& s = stages[d];
        g.ActualSpeed = s.speed;
        g.LvlManager->FromColor = s.from;
        g.LvlManager->ToColor = s.to;
        return &s;
    }

    // Play begins: the stage-1 speed and colours and a fresh field (`generate`: the
    // generator's own step, or one of the steps here).
    template <class Generate>
    static void Begin(G& g, Generate generate) {
        g.ActualSpeed = g.InitialSpeed;
        g.LvlManager->FromColor = g.DefaultFrom;
        g.LvlManager->ToColor = g.DefaultTo;
        std::invoke(generate, g);
        g.ToObst = kRows;
    }

    // The stage transition: the banner shows over an empty field for a second, then a fresh
    // field is built from the bottom and moves again.
    template <class Generate>
    static platform::Routine NextLevel(G& g, Generate generate) {
        g.SpeedUp->SetBool("Aparecer", true);
        SetBurst(*g.LvlManager, false);
        DestroyAll(g.world(), g.ActualObstacle);
        co_await platform::WaitSeconds{1.0f};
        g.Habilitado = true;
        g.DefaultY = kFieldBottomY;
        std::invoke(generate, g);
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

    // The next batch's three rows replaced, bottom up, by `place` (the generator's own step,
    // or one of the steps here) from DefaultY, which the caller has set above the top row.
    template <class Place>
    static void RefillBatch(G& g, Place place) {
        NextBatch(g);
        for (int f = g.FromObst; f < g.ToObst; ++f) {
            if (auto& row = g.ActualObstacle[static_cast<std::size_t>(f)]) g.world().Destroy(*row);
            std::invoke(place, g, f);
        }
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
        const float sum = Stretch(g, f, GetRandomScale(g));
        g.DefaultY += lift * sum;
    }

    // A retry's fresh field in stage-1 colours, back in stage 1 with regeneration on: the old
    // rows go, the new ones are drawn with whatever stage values held when the character died
    // (the caller resets its own after).
    template <class Generate>
    static void Restart(G& g, Generate generate) {
        DestroyAll(g.world(), g.ActualObstacle);
        g.DefaultY = kFieldBottomY;
        g.ActualSpeed = g.InitialSpeed;
        std::invoke(generate, g);
        g.DestroyerScript->CantObst = 0;
        g.Primeros = true;
        g.ToObst = kRows;
        g.LvlManager->FromColor = g.DefaultFrom;
        g.LvlManager->ToColor = g.DefaultTo;
        g.ContInhab = 0;
        g.Dificultad = 1;
        g.Habilitado = true;
    }

    // --- Rows with special obstacles (levels 3 and 4) ------------------------------------

    // SetRandomLimits: the alternative set one time in four, else the normal set.
    static void SetRandomLimits(G& g) {
        if (g.world().random().Range(0, 4) == 0) {
            g.MinRnd = 3;
            g.MaxRnd = 6;
        } else {
            g.MinRnd = 0;
            g.MaxRnd = 3;
        }
    }

    // Placing a row in slot f: a template from the set drawn, a stretch for normal rows, maybe
    // a special obstacle, and the next row 6 higher.
    static void PlaceSpecialRow(G& g, int f) {
        SetRandomLimits(g);
        g.RandomObstacle = g.LvlManager->GetRealRandom(g.MinRnd, g.MaxRnd);
        platform::Object& row = CloneAt(
            g.world(), g.Obstaculos[static_cast<std::size_t>(g.RandomObstacle)], g.DefaultY);
        g.ActualObstacle[static_cast<std::size_t>(f)] = row.handle();
        // The following rows rise by twice the stretch.
        if (g.RandomObstacle <= 2) RandomScale(g, f, 2);
        RandomSpecialObstacle(g, f);
        g.DefaultY += kSpecialRowGap;
    }

    static void GenerarIniciales(G& g) {
        for (int f = 0; f < kRows; ++f) PlaceSpecialRow(g, f);
    }

    // RegenerarObstaculos while regeneration is on: one batch above the top row, lifted by
    // that row's stretch (its first piece's, or its own scale when it has no pieces).
    static void RebuildBatch(G& g) {
        platform::Object* top = TopRow(g);
        if (!top) return;
        const platform::Object* r = top->childCount() > 0 ? top->child(0) : top;
        g.DefaultY = top->position().y + kSpecialRowGap + StretchOffset(r->localScale().y);
        RefillBatch(g, &RowOps::PlaceSpecialRow);
    }

    // RandomSpecialObstacle: one row in ProbSpecialObst (every row while it is 0) has a piece,
    // or the whole row, exchanged for a moving variant.
    static void RandomSpecialObstacle(G& g, int f) {
        auto& world = g.world();
        if (world.random().Range(0, g.ProbSpecialObst) != 0) return;
        platform::Object& row = *g.ActualObstacle[static_cast<std::size_t>(f)];
        const Exchange e = ChooseExchange(world, g.RandomObstacle, row.name());
        if (e.piece >= 0) {
            platform::Object* piece = row.child(e.piece);
            if (!piece) return;
            g.ActualChild = piece->handle();
            platform::Object& special = world.Instantiate(*g.Obstaculos[e.special].ptr);
            g.ActualMoveObstacle = special.handle();
            special.SetParent(&row);  // the world placement holds until the next two steps
            special.SetLocalScale(
                {special.localScale().x, piece->localScale().y / kSpecialScaleDivisor, 1});
            special.SetLocalPosition({e.localX, piece->localPosition().y, 0});
        } else {
            g.ActualChild = row.handle();
            platform::Object& special = world.Instantiate(*g.Obstaculos[e.special].ptr);
            g.ActualMoveObstacle = special.handle();
            special.Teleport({row.position().x, row.position().y, 0});
            special.SetLocalScale(
                {special.localScale().x, row.localScale().y / kSpecialScaleDivisor, 1});
            g.ActualObstacle[static_cast<std::size_t>(f)] = special.handle();
        }
        // The row keeps its one counted contact with the recycler.
        if (g.ActualChild->tag() == "EndObstacle")
            if (platform::Object* first = g.ActualMoveObstacle->child(0))
                first->SetTag("EndObstacle");
        world.Destroy(*g.ActualChild);
    }

    // InitMovObstacle: the character came near a special obstacle; it starts one of its two
    // movements, drawn afresh at every approach, and the first a player meets is explained.
    static void InitMovObstacle(G& g, const platform::ObjectHandle& mobile) {
        platform::Object* first = mobile ? mobile->child(0) : nullptr;
        if (first)
            if (auto* anim = first->template Get<platform::Animator>())
                anim->SetInt("Move", FreeSlide(*mobile, *first, g.world().random().Range(1, 3)));
        if (g.SlideHint) g.SlideHint->Show();
    }
};

}  // namespace game::rows
