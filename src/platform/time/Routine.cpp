#include "platform/time/Routine.h"

#include <algorithm>

#include "platform/time/Clock.h"

namespace platform {

namespace {
// Scaled and real waits compare doubles built from float frame times: a wait of 0.1 s at
// 1/60 s frames must end on the sixth frame, not the seventh because of rounding.
constexpr double kWaitSlack = 1e-6;
// Room for the routines of a busy scene, so starting one rarely grows a list mid-play.
constexpr std::size_t kExpectedRoutines = 256;
}  // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

RoutineState::~RoutineState() {
    DestroyFrame();
}

void RoutineState::DestroyFrame() {
    if (coro) {
        coro.destroy();
        coro = nullptr;
    }
}

void RoutineHandle::Start() {
    if (s_ && !s_->started && !s_->done && s_->scheduler) s_->scheduler->Start(s_);
}

void RoutineHandle::Stop() {
    // A routine that never started is left as it is: starting it later still runs it.
    if (!s_ || s_->done || !s_->started) return;
    s_->stopped = true;
    // The frame is freed by the scheduler: the routine may be the one running right now.
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    RoutineState* s = h.promise().state;
    s->wait = WaitKind::Scaled;
    s->until = s->scheduler->clock().TimeExact() + seconds;
    s->sinceFrame = s->scheduler->clock().Frame();
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
    RoutineState* s = h.promise().state;
    s->wait = WaitKind::Real;
    s->until = s->scheduler->clock().RealTime() + seconds;
    s->sinceFrame = s->scheduler->clock().Frame();
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    RoutineState* s = h.promise().state;
    s->wait = WaitKind::Frame;
    s->sinceFrame = s->scheduler->clock().Frame();
}

void detail::SuspendUntil(Routine::Handle h, bool (*holds)(const void*), const void* condition,
                          float boundSeconds) noexcept {
    RoutineState* s = h.promise().state;
    s->wait = WaitKind::Until;
    s->holds = holds;
    s->condition = condition;
    s->bounded = boundSeconds >= 0;
    s->until = s->scheduler->clock().TimeExact() + boundSeconds;
    s->sinceFrame = s->scheduler->clock().Frame();
}

Scheduler::Scheduler(const Clock& clock) : clock_(clock) {
    running_.reserve(kExpectedRoutines);
    created_.reserve(kExpectedRoutines);
}

Scheduler::~Scheduler() {
    EndAll();
}

RoutineHandle Scheduler::Create(Routine r, const void* owner) {
    auto s = std::allocate_shared<RoutineState>(block_pool::Allocator<RoutineState>{});
    s->coro = r.Release();
    s->scheduler = this;
    s->owner = owner;
    if (s->coro)
        s->coro.promise().state = s.get();
    else
        s->done = true;
    created_.push_back(s);
    return RoutineHandle(s);
}

RoutineHandle Scheduler::Start(Routine r, const void* owner) {
    RoutineHandle h = Create(std::move(r), owner);
    h.Start();
    return h;
}

void Scheduler::Start(const std::shared_ptr<RoutineState>& s) {
    std::erase(created_, s);
    s->started = true;
    if (s->stopped || s->done) return;
    running_.push_back(s);
    Resume(*s);
}

void Scheduler::Resume(RoutineState& s) {
    s.wait = WaitKind::None;
    s.resuming = true;
    s.coro.resume();
    s.resuming = false;
    if (s.coro.done()) {
        s.done = true;
        s.DestroyFrame();
    }
}

bool Scheduler::Due(const RoutineState& s) const {
    if (s.sinceFrame >= clock_.Frame()) return false;  // every wait lasts into the next frame
    switch (s.wait) {
        case WaitKind::Frame:
            return true;
        case WaitKind::Scaled:
            return clock_.TimeExact() + kWaitSlack >= s.until;
        case WaitKind::Real:
            return clock_.RealTime() + kWaitSlack >= s.until;
        case WaitKind::Until:
            return s.holds(s.condition) ||
                   (s.bounded && clock_.TimeExact() + kWaitSlack >= s.until);
        case WaitKind::None:
            return false;
    }
    return false;
}

void Scheduler::Step() {
    // Index loop: a resumed routine may start new ones, which are appended; they have already
    // run their first step and wait for a later frame.
    for (std::size_t i = 0; i < running_.size(); ++i) {
        RoutineState& s = *running_[i];
        if (s.stopped || s.done || !Due(s)) continue;
        Resume(s);
    }
    std::erase_if(running_, [](const std::shared_ptr<RoutineState>& s) {
        if (s->stopped && !s->resuming) s->DestroyFrame();
        return s->done || s->stopped;
    });
    // Unstarted routines that nobody holds any more are freed here.
    std::erase_if(created_,
                  [](const std::shared_ptr<RoutineState>& s) { return s.use_count() == 1; });
}

void Scheduler::EndOwnedBy(const void* owner) {
    EndOwnedBy(std::span<const void* const>(&owner, 1));
}

void Scheduler::EndOwnedBy(std::span<const void* const> sortedOwners) {
    if (sortedOwners.empty()) return;
    auto end = [sortedOwners](std::vector<std::shared_ptr<RoutineState>>& v) {
        std::erase_if(v, [sortedOwners](const std::shared_ptr<RoutineState>& s) {
            if (!std::binary_search(sortedOwners.begin(), sortedOwners.end(), s->owner))
                return false;
            s->done = true;
            s->DestroyFrame();
            return true;
        });
    };
    end(running_);
    end(created_);
}

void Scheduler::EndAll() {
    for (auto* v : {&running_, &created_}) {
        for (auto& s : *v) {
            s->done = true;
            s->DestroyFrame();
        }
        v->clear();
    }
}

std::size_t Scheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(
        running_.begin(), running_.end(), [](const auto& s) { return !s->stopped && !s->done; }));
}

}  // namespace platform
