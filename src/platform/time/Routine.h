#pragma once
// Stepped routines: C++20 coroutines that a component starts and may stop.
//
//   Routine Dash(float to) { ...; co_await WaitSeconds(0.1f); ...; co_await NextFrame(); }
//   handle_ = StartRoutine(Dash(3));   // runs up to the first wait at once
//
// Creating a routine does not run it. A wait lasts scaled seconds, real seconds or one frame;
// every wait lasts at least until the next frame. Stopping a routine that never started or has
// ended does nothing; a routine stopped while it runs (by itself or by code it called) finishes
// its current step and never resumes. Routines end with their owning component.
//
//   co_await WaitUntil([this] { return door.Open(); });          // checked once a frame
//   const bool opened = co_await WaitUntil([this] { ... }, 5.0f);  // or at most 5 s
//   co_await StartRoutine(Fade(1));                              // until the child has ended
//
// A WaitUntil whose condition already holds does not wait at all (as a `while` loop would not).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/memory/BlockPool.h"

namespace platform {

class Clock;
class Scheduler;
struct RoutineState;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        // Frames come from the routine pool (platform/memory/BlockPool.h), not the heap.
        static void* operator new(std::size_t bytes) { return block_pool::Allocate(bytes); }
        static void operator delete(void* p, std::size_t bytes) noexcept {
            block_pool::Free(p, bytes);
        }
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_{};
};

enum class WaitKind : std::uint8_t { None, Frame, Scaled, Real, Until };

// Shared between the scheduler and the handles; owns the coroutine frame.
struct RoutineState {
    Routine::Handle coro{};
    Scheduler* scheduler = nullptr;
    const void* owner = nullptr;
    WaitKind wait = WaitKind::None;
    double until = 0;  // clock value (scaled or real) at which the wait ends
    // Until: the condition, checked once a frame, and whether `until` bounds the wait.
    bool (*holds)(const void*) = nullptr;
    const void* condition = nullptr;
    bool bounded = false;
    std::uint64_t sinceFrame = 0;  // the frame in which the routine last suspended
    bool started = false;
    bool stopped = false;
    bool done = false;
    bool resuming = false;

    ~RoutineState();
    void DestroyFrame();
};

// A component's grip on one routine. Empty ("none") until it designates one.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : s_(std::move(s)) {}

    bool IsNone() const { return !s_; }
    explicit operator bool() const { return !IsNone(); }
    // Started, not stopped and not ended.
    bool Running() const { return s_ && s_->started && !s_->stopped && !s_->done; }
    bool Started() const { return s_ && s_->started; }
    bool Finished() const { return s_ && (s_->done || s_->stopped); }
    void Start();
    void Stop();
    void Reset() { s_.reset(); }
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a.s_ == b.s_; }

private:
    std::shared_ptr<RoutineState> s_;
};

// Awaitables.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

namespace detail {
// Suspends `h` until `holds(condition)` is true, or `boundSeconds` scaled seconds have passed
// when that is not negative.
void SuspendUntil(Routine::Handle h, bool (*holds)(const void*), const void* condition,
                  float boundSeconds) noexcept;
}  // namespace detail

// Waits until the condition holds; with a bound, at most that many scaled seconds. The
// co_await yields whether the condition held. The condition is called from the scheduler, so
// it must only look, not change anything.
template <class Condition>
class WaitUntil {
public:
    explicit WaitUntil(Condition c, float boundSeconds = -1)
        : condition_(std::move(c)), bound_(boundSeconds) {}
    bool await_ready() { return condition_(); }
    void await_suspend(Routine::Handle h) noexcept {
        detail::SuspendUntil(h, &Holds, this, bound_);
    }
    bool await_resume() { return condition_(); }

private:
    static bool Holds(const void* self) {
        return static_cast<WaitUntil*>(const_cast<void*>(self))->condition_();
    }
    Condition condition_;
    float bound_;
};

// Awaiting a routine's handle waits until that routine has ended or been stopped (no wait for
// an empty handle).
inline auto operator co_await(RoutineHandle child) {
    return WaitUntil([child = std::move(child)] { return child.IsNone() || child.Finished(); });
}

class Scheduler {
public:
    explicit Scheduler(const Clock& clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Adopts a routine without running it.
    RoutineHandle Create(Routine r, const void* owner);
    // Adopts and runs its first step at once.
    RoutineHandle Start(Routine r, const void* owner);
    void Start(const std::shared_ptr<RoutineState>& s);
    // Resumes every routine whose wait has passed (the routine step of the frame).
    void Step();
    // Ends every routine of an owner that is going away.
    void EndOwnedBy(const void* owner);
    // The same for many owners at once (a row and its pieces), in one pass: `sortedOwners`
    // in ascending order.
    void EndOwnedBy(std::span<const void* const> sortedOwners);
    void EndAll();
    std::size_t RunningCount() const;
    const Clock& clock() const { return clock_; }

private:
    bool Due(const RoutineState& s) const;
    void Resume(RoutineState& s);
    const Clock& clock_;
    std::vector<std::shared_ptr<RoutineState>> running_;
    std::vector<std::shared_ptr<RoutineState>> created_;  // adopted, never started
};

}  // namespace platform
