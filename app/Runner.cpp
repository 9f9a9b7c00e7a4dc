/*
 * Plays automation scripts against the running engine, mixing commands with frames. RunFile reads
 * the text, and RunScript takes it line by line: Tokenize splits the line, the first word is
 * looked up in the shared command table, and the handler is called with the rest. A non-empty
 * string from a handler is an error and ends the script. Built-in commands let game time pass only
 * through Runner::Frames, which runs the step given at construction. Commands such as touch, tilt
 * and key down run no frame, so a script follows them with wait or frames.
 */
#include "app/Runner.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>

#include "app/StateDump.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/OptionList.h"
#include "engine/Pressable.h"
#include "engine/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/services/PickerAnswers.h"

namespace app {
namespace {
using engine::Vec2;

// Longest wait or swipe a script may ask for (a typo like `wait 1e9` fails instead of hanging).
constexpr double kMaxSeconds = 24 * 3600;
// 86,400 seconds at 60 frames each make 5,184,000 frames, so `frames` has the same limit as
// `wait`.
constexpr long long kMaxFrames = static_cast<long long>(kMaxSeconds * 60);

std::map<std::string, Runner::Handler>& Table();

std::string Usage(const char* usage) {
    return std::string("usage: ") + usage;
}

std::string BadNumber(const std::string& text, const char* what) {
    return "bad number '" + text + "' for " + what;
}

// Seconds of game time as a whole number of frames.
std::optional<long long> SecondsToFrames(const std::string& text) {
    auto s = Runner::ParseNumber(text);
    if (!s || *s < 0 || *s > kMaxSeconds) return std::nullopt;
    // Rounds to the nearest frame: 0.5 gives 30, 0.01 is 0.6 of a frame and gives 1, and 0.005 is
    // 0.3 of a frame and gives 0, a wait that runs nothing.
    return std::llround(*s / Runner::kFrameSeconds);
}

// A viewport coordinate pair; viewport units may lie a little outside 0..1 (off-screen drags).
std::optional<Vec2> ParsePoint(const std::string& x, const std::string& y) {
    auto a = Runner::ParseNumber(x), b = Runner::ParseNumber(y);
    // Anything up to 100 either way passes, so a caller that needs a point on the screen checks
    // 0..1 itself, as Tap does.
    if (!a || !b || std::fabs(*a) > 100 || std::fabs(*b) > 100) return std::nullopt;
    return Runner::ViewportToPixels(static_cast<float>(*a), static_cast<float>(*b));
}

// The first live, active object matching `name` (or the path "A/B/C") that has a component
// of interface I for which `usable` holds.
template <class I, class Pred>
I* FindControl(engine::Engine& e, const std::string& name, Pred usable, bool& sawOne) {
    // A slash anywhere makes this a path search, and one leading slash is dropped, so /A/B and A/B
    // look for the same path. Without a slash only the object's own name is compared, wherever it
    // sits in the hierarchy.
    const bool byPath = name.find('/') != std::string::npos;
    const std::string path = (byPath && name.front() == '/') ? name.substr(1) : name;
    sawOne = false;
    for (const auto& o : e.objects()) {
        // Inactive and dying objects are passed over, so one that shares its name with a live
        // control does not hide it.
        if (!o || o->destroyRequested() || !o->activeInHierarchy()) continue;
        if (byPath ? o->path() != path : o->name != name) continue;
        for (I* c : o->template GetComponents<I>()) {
            // Set before the `usable` test: null with sawOne true means that a matching control
            // exists but cannot be used now. Press uses this to tell a disabled button from a
            // misspelt name. The search goes on after an unusable match, since a later one may do.
            sawOne = true;
            if (usable(*c)) return c;
        }
    }
    return nullptr;
}

// On null, `error` holds the message for the command to return. The input commands call this after
// checking their arguments, so a bad argument is reported first.
engine::InputSystem* NeedInput(Runner& r, std::string& error) {
    engine::InputSystem* in = r.input();
    if (!in) error = "the app has no input system";
    return in;
}

// ------------------------------------------------------------------------------- commands

std::string Load(Runner& r, const Runner::Args& a) {
    if (a.size() != 1) return Usage("load SCENE | load #N");
    engine::Engine& e = r.engine();
    const std::string& s = a[0];
    bool ok = false;
    if (s.size() > 1 && s[0] == '#') {
        auto n = Runner::ParseInteger(s.substr(1));
        if (!n) return BadNumber(s.substr(1), "load #N");
        // Compared as long long before the cast to int, so a huge N is refused instead of being
        // cut down to some other position. Positions count from 0: with 5 scenes, #0 to #4 pass.
        if (*n < 0 || *n >= static_cast<long long>(e.sceneList().size()))
            return "no scene at position " + s.substr(1) + " of the scene list";
        ok = e.LoadScene(static_cast<int>(*n));
    } else {
        ok = e.LoadScene(s);
    }
    if (!ok) return "no scene named " + s + " in the scene list";
    // One frame builds the scene and starts it, so the next command sees it running.
    r.Frames(1);
    return "";
}

std::string Wait(Runner& r, const Runner::Args& a) {
    if (a.size() != 1) return Usage("wait SECONDS");
    auto n = SecondsToFrames(a[0]);
    if (!n) return BadNumber(a[0], "wait");
    r.Frames(*n);
    return "";
}

std::string FramesCmd(Runner& r, const Runner::Args& a) {
    if (a.size() != 1) return Usage("frames N");
    auto n = Runner::ParseInteger(a[0]);
    if (!n || *n < 0 || *n > kMaxFrames) return BadNumber(a[0], "frames");
    r.Frames(*n);
    return "";
}

std::string Press(Runner& r, const Runner::Args& a) {
    if (a.size() != 1) return Usage("press NAME");
    bool saw = false;
    engine::Pressable* p = FindControl<engine::Pressable>(
        r.engine(), a[0], [](const engine::Pressable& c) { return c.CanPress(); }, saw);
    if (!p) {
        if (saw) return a[0] + " cannot be pressed now (not interactable)";
        return "no pressable object named " + a[0];
    }
    // Calls the control directly, with no pointer event, and runs no frame afterwards.
    p->Press();
    return "";
}

std::string Select(Runner& r, const Runner::Args& a) {
    if (a.size() != 2) return Usage("select NAME INDEX");
    auto index = Runner::ParseInteger(a[1]);
    if (!index) return BadNumber(a[1], "select");
    bool saw = false;
    engine::OptionList* list = FindControl<engine::OptionList>(
        r.engine(), a[0], [](const engine::OptionList&) { return true; }, saw);
    if (!list) return "no drop-down list named " + a[0];
    // Options count from 0, so a list of 3 takes 0 to 2. The check comes before the cast to int
    // below.
    if (*index < 0 || *index >= list->optionCount())
        return a[0] + " has " + std::to_string(list->optionCount()) + " options; " + a[1] +
               " is out of range";
    list->SelectOption(static_cast<int>(*index));
    return "";
}

std::string Tap(Runner& r, const Runner::Args& a) {
    if (a.size() != 2) return Usage("tap X Y");
    auto p = ParsePoint(a[0], a[1]);
    if (!p) return BadNumber(a[0] + " " + a[1], "tap");
    // A tap lands on the screen; only drags may wander off it.
    auto x = Runner::ParseNumber(a[0]), y = Runner::ParseNumber(a[1]);
    // Both values can be read without a test, because ParsePoint has just accepted the same texts.
    // The edges count as on the screen: 1 passes and 1.01 does not.
    if (*x < 0 || *x > 1 || *y < 0 || *y > 1)
        return "tap " + a[0] + " " + a[1] + " is off the screen (X and Y go from 0 to 1)";
    std::string err;
    engine::InputSystem* in = NeedInput(r, err);
    if (!in) return err;
    // Pointer 0 is the mouse and the first touch, as a player's click or tap.
    in->PointerDown(0, *p);
    // Without this frame, down and up would reach the input system with no tick between them. The
    // frame after the release lets the app react before the next command.
    r.Frames(1);
    in->PointerUp(0, *p);
    r.Frames(1);
    return "";
}

// Sends one pointer event and runs no frame, so several touches can change before the same frame:
// two `touch down` lines with IDs 0 and 1, then `frames 1`, put two fingers down together. The
// script must send the matching `up` itself. ID 0 is the pointer that tap and swipe also use.
std::string TouchCmd(Runner& r, const Runner::Args& a) {
    if (a.size() != 4 || (a[0] != "down" && a[0] != "move" && a[0] != "up"))
        return Usage("touch down|move|up ID X Y");
    auto id = Runner::ParseInteger(a[1]);
    if (!id || *id < 0 || *id > 63) return BadNumber(a[1], "touch ID (0..63)");
    auto p = ParsePoint(a[2], a[3]);
    if (!p) return BadNumber(a[2] + " " + a[3], "touch");
    std::string err;
    engine::InputSystem* in = NeedInput(r, err);
    if (!in) return err;
    const int i = static_cast<int>(*id);
    if (a[0] == "down")
        in->PointerDown(i, *p);
    else if (a[0] == "move")
        in->PointerMove(i, *p);
    else
        in->PointerUp(i, *p);
    return "";
}

std::string Swipe(Runner& r, const Runner::Args& a) {
    if (a.size() != 5) return Usage("swipe X1 Y1 X2 Y2 SECONDS");
    auto from = ParsePoint(a[0], a[1]);
    auto to = ParsePoint(a[2], a[3]);
    if (!from || !to) return BadNumber(a[0] + " " + a[1] + " " + a[2] + " " + a[3], "swipe");
    auto n = SecondsToFrames(a[4]);
    if (!n) return BadNumber(a[4], "swipe");
    std::string err;
    engine::InputSystem* in = NeedInput(r, err);
    if (!in) return err;
    // At least one step, so a swipe of 0 seconds still moves to its end point before the release,
    // and the division below never has a zero divisor.
    const long long steps = std::max(1LL, *n);
    in->PointerDown(0, *from);
    r.Frames(1);
    for (long long i = 1; i <= steps; ++i) {
        // `i` runs from 1 to `steps`, so the last move has t = 1 and lands on the end point. A
        // swipe of 0.5 seconds makes 30 moves, the first covering 1/30 of the way, and takes 32
        // frames with those for down and up.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        in->PointerMove(0, *from + (*to - *from) * t);
        r.Frames(1);
    }
    in->PointerUp(0, *to);
    r.Frames(1);
    return "";
}

std::string Key(Runner& r, const Runner::Args& a) {
    if (a.size() != 2 || (a[0] != "down" && a[0] != "up" && a[0] != "tap"))
        return Usage("key down|up|tap KEY");
    const engine::KeyCode k = engine::KeyFromName(a[1]);
    if (k == engine::KeyCode::None) return "unknown key '" + a[1] + "'";
    std::string err;
    engine::InputSystem* in = NeedInput(r, err);
    if (!in) return err;
    if (a[0] == "down") {
        in->KeyDown(k);
    } else if (a[0] == "up") {
        in->KeyUp(k);
    } else {
        // The frame in between lets code that checks the key during a tick see it pressed. `key
        // down` sends no release, so its script needs a later `key up`.
        in->KeyDown(k);
        r.Frames(1);
        in->KeyUp(k);
        r.Frames(1);
    }
    return "";
}

std::string Tilt(Runner& r, const Runner::Args& a) {
    if (a.size() != 1) return Usage("tilt X");
    auto x = Runner::ParseNumber(a[0]);
    if (!x || std::fabs(*x) > 1) return BadNumber(a[0], "tilt (-1..1)");
    std::string err;
    engine::InputSystem* in = NeedInput(r, err);
    if (!in) return err;
    // Starts from the current acceleration so that only x changes and y and z keep their values.
    engine::Vec3 g = in->acceleration();
    g.x = static_cast<float>(*x);
    in->SetAcceleration(g);
    return "";
}

std::string Shot(Runner&, const Runner::Args& a) {
    if (a.size() != 1) return Usage("shot FILE.png");
    engine::Renderer* renderer = engine::Renderer::Current();
    if (!renderer) return "no screen to capture (the app has no renderer)";
    if (!renderer->SaveScreenshot(a[0])) return "cannot write the screenshot " + a[0];
    return "";
}

std::string Dump(Runner& r, const Runner::Args& a) {
    if (a.size() != 1) return Usage("dump FILE.json");
    // Text that is not UTF-8 (a path from a data folder so named) is dumped with replacement
    // characters rather than failing this dump and every later one.
    const std::string text = StateDump::Build(r.engine(), engine::Debug::TakeLines())
                                 .dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!engine::Files::WriteAtomic(a[0], text + "\n")) return "cannot write the dump " + a[0];
    return "";
}

// `pick PATH|none` and `photo PATH|none`: the answer to the next gallery or camera request.
Runner::Handler Answer(const char* usage, void (*queue)(engine::PickerAnswers::Answer)) {
    // The handler outlives this call, so it captures both pointers by value. `none` queues
    // nullopt, an answer without a path; a file really called none can be given as ./none. An
    // empty argument gets the usage message.
    return [usage, queue](Runner&, const Runner::Args& a) -> std::string {
        if (a.size() != 1 || a[0].empty()) return Usage(usage);
        if (a[0] == "none")
            queue(std::nullopt);
        else
            queue(a[0]);
        return "";
    };
}

// The static inside the function is built on first use, so a command can be registered at any
// time, even before the first Runner exists. Every Runner shares this table.
std::map<std::string, Runner::Handler>& Table() {
    static std::map<std::string, Runner::Handler> table = {
        {"load", Load},
        {"wait", Wait},
        {"frames", FramesCmd},
        {"press", Press},
        {"select", Select},
        {"tap", Tap},
        {"touch", TouchCmd},
        {"swipe", Swipe},
        {"key", Key},
        {"tilt", Tilt},
        {"shot", Shot},
        {"dump", Dump},
        {"pick", Answer("pick PATH|none", engine::PickerAnswers::QueueGallery)},
        {"photo", Answer("photo PATH|none", engine::PickerAnswers::QueueCamera)},
    };
    return table;
}
}  // namespace

// ------------------------------------------------------------------------------------ Runner

Runner::Runner(engine::Engine& engine, FrameStep step) : m_engine(engine), m_step(std::move(step)) {
    // The default step captures `this`, so the Runner must stay where it was built for as long as
    // it is used.
    if (!m_step) m_step = [this] { m_engine.Tick(Runner::kFrameSeconds); };
}

// An empty handler removes the command, and a name already in the table gets the new handler. Both
// apply to the built-in commands too.
void Runner::RegisterCommand(const std::string& name, Handler handler) {
    if (handler)
        Table()[name] = std::move(handler);
    else
        Table().erase(name);
}

bool Runner::HasCommand(const std::string& name) {
    return Table().count(name) != 0;
}

engine::InputSystem* Runner::input() const {
    return m_engine.GetSubsystem<engine::InputSystem>();
}

void Runner::Frames(long long n) {
    // Quit is tested before every step, so `wait 60` does not play out its 3,600 frames once the
    // app has asked to stop. Zero or a negative n runs nothing.
    for (long long i = 0; i < n && !engine::Application::quitRequested(); ++i) m_step();
}

Vec2 Runner::ViewportToPixels(float x, float y) {
    // On a 540x960 screen, 0.5 and 0.25 give the pixel 270, 240. Y is not flipped, and values
    // outside 0..1 are not clamped, which drags beyond the edge rely on.
    return {x * static_cast<float>(engine::Screen::width()),
            y * static_cast<float>(engine::Screen::height())};
}

std::optional<double> Runner::ParseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan", which isfinite refuses, and errno catches an overflow
    // such as 1e999. Comparing `end` with the full size refuses trailing text, as in 1.5s.
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<long long> Runner::ParseInteger(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // Base 10 only: for 0x10 the parse stops at the x, and for 1.5 at the dot, so both fail.
    if (errno != 0 || end != text.c_str() + text.size()) return std::nullopt;
    return v;
}

// Each turn of the loop skips one blank or reads one argument: `load "My Scene" # start` gives
// load and My Scene. A blank or comment line gives an empty list, which is not an error; nullopt
// is kept for a missing closing quote.
std::optional<Runner::Args> Runner::Tokenize(std::string_view line) {
    Args out;
    size_t i = 0;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < line.size()) {
        if (blank(line[i])) {
            ++i;
            continue;
        }
        const bool lineStart = out.empty();
        const bool digitNext = i + 1 < line.size() && line[i + 1] >= '0' && line[i + 1] <= '9';
        // line[i] is the first character of an argument here, so a # further inside one, as in
        // a#b, is kept. `load #2` keeps #2, while a line that starts with #2 is a comment.
        if (line[i] == '#' && (lineStart || !digitNext)) break;  // a comment
        std::string arg;
        if (line[i] == '"') {
            // There are no escapes: the argument ends at the next quote, and "" gives an empty
            // argument that still counts. A quote matters only at the start of an argument, so a"b
            // is kept as written.
            const size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return std::nullopt;
            arg = std::string(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            while (i < line.size() && !blank(line[i])) arg += line[i++];
        }
        out.push_back(std::move(arg));
    }
    return out;
}

ScriptResult Runner::RunScript(std::string_view text, const std::string& scriptName) {
    size_t lineNo = 0;
    size_t pos = 0;
    // Holds lineNo by reference, so the message names the line being played, counted from 1.
    auto fail = [&](const std::string& what) {
        return ScriptResult{2, scriptName + ":" + std::to_string(lineNo) + ": " + what};
    };
    // `pos` may equal the size: a text that ends in a newline gets one last empty line, which is
    // skipped. The final line sets `pos` to size + 1, and that ends the loop.
    while (pos <= text.size()) {
        // Tested between lines, so a quit is a normal end with status 0. lineNo has not moved on
        // yet and names the last line read.
        if (engine::Application::quitRequested())
            return {0, scriptName + ":" + std::to_string(lineNo) + ": the app quit"};
        const size_t nl = text.find('\n', pos);
        const std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        auto args = Tokenize(line);
        if (!args) return fail("unterminated quote");
        if (args->empty()) continue;
        // Copied because the erase below shifts the arguments down over the first one. The handler
        // then gets the arguments alone.
        const std::string name = args->front();
        args->erase(args->begin());
        auto it = Table().find(name);
        if (it == Table().end()) return fail("unknown command '" + name + "'");
        // Copied: a handler may register commands while it runs.
        Handler handler = it->second;
        std::string error;
        try {
            error = handler(*this, *args);
        } catch (const std::exception& e) {
            // An exception from a handler becomes a script error with its line, like any other
            // failure. Only types derived from std::exception are caught.
            error = name + " failed: " + e.what();
        }
        if (!error.empty()) return fail(error);
    }
    // The default result is status 0 with an empty message, for which Play prints nothing.
    return {};
}

ScriptResult Runner::RunFile(const std::string& path) {
    auto text = engine::Files::ReadAll(path);
    // No line was reached, so the message names only the path; the status is 2, as for an error
    // inside a script.
    if (!text) return {2, path + ": cannot read the script"};
    return RunScript(*text, path);
}

}  // namespace app
