#pragma once
// Records a session as a script that script mode replays to the same state:
//   seed N / prefs clear / prefs set-int|set-float KEY V / load SCENE or launch
//   then, per frame, its input (touch down|move|up X Y, key down|up NAME) and its frame time
//   (dt S, once per change, then step N for each run of equal frames).
// Replaying runs the same frames with the same input from the same seed and store, so the game
// ends where the recording did.
//
// The script's touches are one pointer inside the game area, so the recorder makes the live
// input so too before the frame runs: touches of other fingers while one is held are dropped,
// presses in a letterbox bar (which reach nothing) are dropped, and moves and releases there are
// brought to the edge. Frame times are rounded to the microsecond the script writes, and kept
// within what a script may ask for. Focus loss has no script command; it is noted as a comment.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "platform/core/Input.h"
#include "platform/prefs/PrefsFormat.h"

namespace platform {

class InputRecorder {
public:
    explicit InputRecorder(std::ostream& out) : out_(out) {}

    // The start of the run: seed, the store as it is now, and the scene (empty: the game's
    // first, as `launch` opens).
    void Begin(std::uint64_t seed, const prefs_format::Values& prefs,
               const std::optional<std::string>& scene);
    // One frame about to run: rewrites `events` into what the script can say, writes them,
    // and returns the frame time to run (what the script will replay).
    double Frame(double dt, InputQueue& events);
    // Writes the last run of frames. False when the stream failed at any point.
    bool End();

private:
    void Normalise(InputQueue& events);
    void Write(const InputEvent& e);
    void FlushSteps();

    std::ostream& out_;
    std::optional<int> finger_;  // the one pointer held now, as the live finger number
    std::string dtText_;
    int pendingSteps_ = 0;
};

// A script word: bare when it can be, else double-quoted with the lexer's escapes.
std::string ScriptWord(const std::string& text);

}  // namespace platform
