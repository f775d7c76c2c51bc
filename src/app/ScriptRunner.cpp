/*
 * Runs a script of commands against a headless engine and turns the result into an exit code.
 * RunScriptMode reads the file and fills the options; ScriptRunner::Run then builds one Session,
 * which owns the engine and the preference store, and RunLines feeds it the text line by line
 * through the command table. Commands report back through the Session's tally, while faults travel
 * as exceptions up to Run, which ends the script there and still prints the tally.
 */
#include "app/ScriptRunner.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/CommandLine.h"
#include "app/GameRegistry.h"
#include "app/ScriptSession.h"
#include "level/progress.h"

namespace app {

namespace script {

namespace {
platform::EngineOptions EngineOptionsFor(const ScriptOptions& o, platform::PrefStore* prefs) {
    platform::EngineOptions e;
    e.contentDir = o.contentDir;
    e.seed = o.seed;
    e.prefs = prefs;
    e.headless = true;
    e.offline = o.offline;
    e.registerGame = o.registerComponents;
    return e;
}

// Store problems (a corrupt file moved aside, a failed write) are not script output.
void ReportPrefs(const std::string& message) {
    std::cerr << message << '\n';
}

// An empty path gives null, which leaves the engine on its own in-memory store; ClearPrefs relies
// on that null to tell the two cases apart.
std::unique_ptr<platform::FilePrefs> OpenPrefs(const std::string& path) {
    if (path.empty()) return nullptr;
    return std::make_unique<platform::FilePrefs>(
        path, ReportPrefs, platform::FilePrefs::WallClock{}, game::progress::SaveRules());
}
}  // namespace

// The engine holds a raw pointer to the file store and the evaluator a reference to the engine, so
// the members must stay declared in this order. The options are kept by reference and must outlive
// the session.
Session::Session(const ScriptOptions& options, std::ostream& out)
    : options_(options),
      out_(out),
      filePrefs_(OpenPrefs(options.prefsPath)),
      engine_(std::make_unique<platform::Engine>(EngineOptionsFor(options, filePrefs_.get()))),
      eval_(*engine_) {}

void Session::Print(const std::string& line) {
    out_ << line << std::endl;
}

void Session::ClearPrefs() {
    if (!filePrefs_) {
        // The engine owns its in-memory store when no file was given.
        static_cast<platform::MemoryPrefs&>(engine_->prefs()).Clear();
        return;
    }
    for (const std::string& f : {filePrefs_->Path(), filePrefs_->BackupPath()}) {
        std::error_code ec;
        std::filesystem::remove(f, ec);
        // Removing a file that does not exist sets no error code, so a store never yet written
        // clears without a fault.
        if (ec) throw Error("prefs clear: cannot remove " + f + ": " + ec.message());
    }
    auto fresh = OpenPrefs(options_.prefsPath);
    // The engine is switched to the new store before the move assignment below destroys the old
    // one; the other order would leave it with a dangling pointer.
    engine_->SetPrefs(*fresh);
    filePrefs_ = std::move(fresh);
}

}  // namespace script

namespace {

int RunLines(script::Session& s, std::string_view text) {
    std::size_t pos = 0;
    // For "a\nb" (size 3) the ends are 1 and 3, so pos goes 0, 2, 4 and the loop stops after two
    // lines. The last line needs no newline.
    for (int n = 1; pos <= text.size(); ++n) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Set before the line is split, so that an unclosed quote is reported with its own line
        // number.
        s.SetLine(n);
        const auto words = script::SplitWords(line);
        if (words.empty()) continue;
        const auto& commands = script::Commands();
        const auto it = commands.find(words[0].text);
        if (it == commands.end() || words[0].quoted)
            throw script::Error("unknown command \"" + words[0].text + "\"");
        it->second(s, std::span<const script::Word>(words).subspan(1));
    }
    return s.failed() ? 1 : 0;
}

}  // namespace

int ScriptRunner::Run(std::string_view text, std::ostream& out) const {
    // Editors on some systems begin a UTF-8 file with a byte-order mark; it is no command.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    // Declared outside the try so the handler and the tally can still read it; it stays null when
    // the constructor throws, and the error then carries no line number.
    std::unique_ptr<script::Session> session;
    int code = 2;
    try {
        session = std::make_unique<script::Session>(options_, out);
        code = RunLines(*session, text);
    } catch (const std::exception& e) {
        // A script error, a scene that does not load, or a fault thrown by the game itself.
        out << "error: " << (session ? "line " + std::to_string(session->line()) + ": " : "")
            << e.what() << std::endl;
        code = 2;
    }
    out << (session ? session->passed() : 0) << " passed, " << (session ? session->failed() : 0)
        << " failed" << std::endl;
    return code;
}

std::string ReadScript(const std::string& path, std::string& text) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Only a regular file: a directory would read as an empty script, a device or a pipe
    // would block or never end.
    if (!fs::is_regular_file(path, ec)) return "cannot read script " + path + ": not a file";
    if (fs::file_size(path, ec) > kMaxScriptBytes)
        return "script " + path + " is over " + std::to_string(kMaxScriptBytes >> 20) + " MB";
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    // An empty file sets the fail bit on ss, not on in, so it passes the check below as an empty
    // script.
    ss << in.rdbuf();
    if (!in || ec) return "cannot read script " + path;
    text = ss.str();
    return "";
}

int RunScriptMode(const CommandLine& cl) {
    std::string text;
    if (auto e = ReadScript(*cl.script, text); !e.empty()) {
        std::cerr << "lanedash: " << e << '\n';
        return 2;
    }
    ScriptOptions o;
    o.contentDir = ContentDir(cl);
    // A fixed default seed, so runs without --seed start from the same one.
    o.seed = cl.seed.value_or(1);
    o.prefsPath = cl.prefs.value_or("");
    o.firstScene = cl.scene.value_or("");
    o.offline = cl.offline;
    o.registerComponents = game::RegisterGameComponents;
    return ScriptRunner(std::move(o)).Run(text, std::cout);
}

}  // namespace app
