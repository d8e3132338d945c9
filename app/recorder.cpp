/*
 * Writes a play session as JSON lines while it runs, and registers the driver commands that play
 * such lines back in a headless run. Recorder owns the output: inputs and checks pass through
 * CatchUp, which accounts for finished frames and a changed scene, then Append queues the text and
 * Flush puts it on disk. WindowRecording drives one Recorder for a window: Open, then Begin to
 * write the session line and hook the input sources, then End to unhook them. For a replay,
 * SessionStart restores the starting state in three steps around the boot, and AddReplayCommands
 * injects the input again and prints a divergence where a check fails. A line's place among the
 * frames lines is what says when it applies.
 */
#include "app/recorder.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

#include <SDL.h>

#include "platform/backend/frame_runner.h"
#include "platform/core/clock.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/event_stream.h"
#include "platform/core/json_text.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/keyboard.h"
#include "platform/input/pointer_router.h"
#include "platform/sdk/local_reachability.h"
#include "platform/sdk/local_services.h"
#include "platform/sdk/services.h"
#include "platform/store/prefs.h"
#include "platform/ui/graphic.h"
#include "app/driver.h"
#include "app/options.h"

namespace app {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// [SECTION] session start

OrderedJson SessionStart::ToJson() const {
  // The ordered type keeps the members in the order they are set here. Seed, clock, lang, country
  // and prefs are written even when empty or zero; assets and online appear only when set, and
  // Read leaves a missing one at its default.
  OrderedJson s;
  s["seed"] = seed;
  s["clock"] = clock;
  s["lang"] = lang;
  s["country"] = country;
  if (!assets.empty()) s["assets"] = assets;
  if (online) s["online"] = *online;
  s["prefs"] = prefs;
  return OrderedJson{{"session", s}};
}

// Fills a local copy and moves it to `out` at the end, so a failed read leaves `out` as it was.
// Only seed and clock are required.
bool SessionStart::Read(const Json& s, SessionStart& out, std::string& error) {
  if (!s.is_object()) {
    error = "session: expected an object";
    return false;
  }
  SessionStart r;
  // The JSON library keeps negative and fractional numbers in other types than unsigned ones, so
  // 42 passes while -1 and 42.0 are refused. The range test then makes the narrowing to 32 bits
  // lossless.
  if (!s.contains("seed") || !s["seed"].is_number_unsigned() || s["seed"].get<uint64_t>() > UINT32_MAX) {
    error = "session.seed: expected a whole number from 0 to 4294967295";
    return false;
  }
  r.seed = s["seed"].get<uint32_t>();
  if (!s.contains("clock") || !s["clock"].is_string() || !platform::DateTime::Parse(s["clock"].get<std::string>())) {
    error = "session.clock: expected \"yyyy-MM-dd HH:mm:ss\"";
    return false;
  }
  r.clock = s["clock"].get<std::string>();
  for (auto [name, into] :
       {std::pair{"lang", &r.lang}, std::pair{"country", &r.country}, std::pair{"assets", &r.assets}}) {
    if (!s.contains(name)) continue;
    if (!s[name].is_string()) {
      error = std::string("session.") + name + ": expected text";
      return false;
    }
    *into = s[name].get<std::string>();
  }
  if (s.contains("online")) {
    if (!s["online"].is_boolean()) {
      error = "session.online: expected true or false";
      return false;
    }
    r.online = s["online"].get<bool>();
  }
  if (s.contains("prefs")) {
    if (!s["prefs"].is_object()) {
      error = "session.prefs: expected an object of stored values";
      return false;
    }
    for (auto& [key, value] : s["prefs"].items()) {
      // Booleans, null and nested values are refused because ApplyBeforeBoot has a store call only
      // for text, integers and floats.
      if (!value.is_string() && !value.is_number()) {
        error = "session.prefs." + key + ": expected text or a number";
        return false;
      }
      r.prefs[key] = value;
    }
  }
  out = std::move(r);
  return true;
}

void SessionStart::ApplyToOptions(Options& options) const {
  options.seed = seed;
  options.lang = lang;
  options.country = country;
  // The window's environment named no language or no country: neither does this one's, whatever it says.
  if (lang.empty() || country.empty()) ::setenv("LC_ALL", "C", 1);
  if (options.assets.empty()) options.assets = assets;  // the replay's own --assets wins
}

// Needs a clock that parses, since the result is dereferenced unchecked; Read guarantees that for
// a start it filled. A value the store refuses is logged and the rest are still applied.
void SessionStart::ApplyBeforeBoot() const {
  for (auto& [key, value] : prefs.items()) {
    bool stored = false;
    // The JSON type picks the stored type: 7 is stored as an integer, while 7.0 goes to SetFloat.
    // A whole number outside the 32-bit range, such as 3000000000, is also stored as a float.
    if (value.is_string())
      stored = platform::Prefs::SetString(key, value.get<std::string>());
    else if (value.is_number_integer() && value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX)
      stored = platform::Prefs::SetInt(key, static_cast<int32_t>(value.get<int64_t>()));
    else
      stored = platform::Prefs::SetFloat(key, value.get<float>());
    if (!stored) platform::Debug::LogError("session: the store refused the stored value " + key);
  }
  platform::Clock::Set(*platform::DateTime::Parse(clock));
}

// Does nothing when the recording has no online member or no local services are in use, so the
// reachability then stays as the boot left it.
void SessionStart::ApplyAfterBoot() const {
  if (auto* local = platform::sdk::Services::Local(); local && online) local->SetOnline(*online);
}

// True with an empty `out` means there is nothing to apply: the path is not a regular file, or its
// first line is not a session object. Only a regular file that won't open or a faulty session
// object gives false.
bool ReadSessionStart(const std::filesystem::path& script, std::optional<SessionStart>& out, std::string& error) {
  out.reset();
  // A recording is a file; a pipe or a terminal is read once, by the driver, so its first line is not taken here.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(script, ec)) return true;
  std::ifstream in(script);
  if (!in) {
    error = "cannot read the script " + script.string();
    return false;
  }
  std::string first;
  std::getline(in, first);
  // With exceptions turned off, a line that doesn't parse yields a discarded value. It is no
  // object, so an ordinary script with a blank or non-JSON first line passes as having no session.
  const Json line = Json::parse(first, nullptr, false);
  if (!line.is_object() || !line.contains("session")) return true;
  SessionStart start;
  if (!SessionStart::Read(line["session"], start, error)) {
    error = script.string() + " line 1: " + error;
    return false;
  }
  out = std::move(start);
  return true;
}

// [SECTION] what a press lands on

std::string ObjectUnder(platform::Vec2 point) {
  // The same order as the pointer router: the topmost UI graphic, then the world.
  static std::vector<platform::ui::Graphic*> hits;
  // The list is static so its memory is reused from press to press, so it has to be emptied before
  // each query, and calls must not overlap.
  hits.clear();
  platform::PointerRouter::RaycastUI(point, hits);
  if (!hits.empty()) return hits.front()->GetObject()->Path();
  platform::Object* hit = platform::PointerRouter::HitWorld(point);
  return hit ? hit->Path() : std::string();
}

// [SECTION] recorder

namespace {

// A float as the shortest text that reads back as the same float, so a replayed point is the recorded one.
void AppendFloat(std::string& out, float v) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  out.append(buffer, ec == std::errc() ? end : buffer);
}

void AppendPoint(std::string& out, platform::Vec2 p) {
  out += '[';
  AppendFloat(out, p.x);
  out += ", ";
  AppendFloat(out, p.y);
  out += ']';
}

// {"frames": n} with the number right-aligned in a fixed width, so the open line can be rewritten in place.
constexpr int kFramesDigits = 10;
// 11 characters for {"frames": with its trailing space, 10 for the number, and 2 for the closing
// brace and the newline make 23 bytes. FramesTo overwrites exactly this many, so a change to the
// text format there must change this sum too.
constexpr std::size_t kFramesLineSize = 11 + kFramesDigits + 2;

}  // namespace

// The descriptor passes to the Recorder, which closes it in its destructor, or in Fail after a
// write error.
std::unique_ptr<Recorder> Recorder::Create(const std::filesystem::path& file, std::string& error) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write the recording " + file.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<Recorder>(new Recorder(fd, file));
}

// The event listener captures `this`, so it has to be gone before the object is. An id of 0 means
// none was added.
Recorder::~Recorder() {
  if (_eventListener) platform::EventStream::RemoveListener(_eventListener);
  if (_fd >= 0) ::close(_fd);
}

// A second call only swaps the list of kinds: the one listener reads _expectedKinds on each event,
// and a second listener would write every line twice.
void Recorder::ExpectEvents(std::vector<std::string> kinds) {
  _expectedKinds = std::move(kinds);
  if (_eventListener) return;
  _eventListener = platform::EventStream::AddEventListener([this](const platform::EventStream::Event& e) {
    // Nothing is expected from the boot frame, because a replay reads its first line only after
    // that frame has run.
    if (_fd < 0 || platform::Time::frameCount < 1) return;
    if (std::find(_expectedKinds.begin(), _expectedKinds.end(), e.kind) == _expectedKinds.end()) return;
    // BeforeFrame has already counted the running frame in the script, and the Append below closes
    // that frames line. The expectation therefore lands after the frame that showed the event.
    CatchUp();
    if (e.object) {
      OrderedJson event = {{"event", e.kind}};
      if (e.object->is_object())
        for (auto& [k, v] : e.object->items()) event[k] = v;
      // Text that is not valid UTF-8 gets replacement characters here; the default handler would
      // throw in the middle of a frame.
      Append(OrderedJson{{"expect_event", event}}.dump(-1, ' ', false, OrderedJson::error_handler_t::replace));
    } else {
      // This event carries its members as ready JSON text, which is pasted in as it is. The comma
      // goes in only when there are members, so a bare "dialog" event becomes
      // {"expect_event":{"event":"dialog"}}.
      platform::EventStream::Buffer line;
      line.text += "{\"expect_event\":{\"event\":";
      platform::json_text::AppendString(line.text, e.kind);
      if (!e.members.empty()) line.text += ',';
      line.text += e.members;
      line.text += "}}";
      Append(line.text);
    }
    Flush();
  });
}

// Ends the recording for good: with _fd at -1, Ok() is false and the public recording calls return
// early. The message is built before the close because close may change errno.
void Recorder::Fail(const char* what) {
  platform::Debug::LogError("the session recording " + _file.string() + " stopped: " + what + ": " +
                            std::strerror(errno));
  ::close(_fd);
  _fd = -1;
}

// Writes at an absolute offset, so the same routine serves both new lines at the end and the
// rewrite of an earlier frames line. pwrite may take only part of the data, hence the loop, and an
// interrupted call is simply tried again.
void Recorder::WriteAt(off_t offset, const char* data, std::size_t size) {
  while (_fd >= 0 && size > 0) {
    const ssize_t n = ::pwrite(_fd, data, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Fail("a write failed");
    data += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
}

// Only queues the line; it reaches the file at the next Flush. _end always equals _pendingAt plus
// the size of _pending, so it grows by the newline as well: a 24-character line queued at 120
// moves it to 145.
void Recorder::Append(const std::string& line) {
  _framesLine = -1;  // the frames line before this one is complete
  _pending += line;
  _pending += '\n';
  _end += static_cast<off_t>(line.size()) + 1;
}

// The queue is dropped and _pendingAt moves on even if the write failed. By then the descriptor is
// closed and nothing more is written.
void Recorder::Flush() {
  if (_pending.empty()) return;
  WriteAt(_pendingAt, _pending.data(), _pending.size());
  _pending.clear();
  _pendingAt = _end;
}

void Recorder::Start(const SessionStart& start) {
  Append(start.ToJson().dump());
  Flush();
}

// Raises the script's frame total to `frames`, extending the open frames line or starting a new
// one; a total already reached changes nothing. From the initial total of 1, calls with 2, 3 and 4
// leave one line saying 3. If a key is appended after the call with 3, that line stays at 2 and a
// new one after the key says 1.
void Recorder::FramesTo(int64_t frames) {
  if (frames > _scriptFrames) {
    if (_framesLine < 0) {
      _framesLine = _end;
      _framesInLine = 0;
      // Blanks hold the line's place in the queue, so the code below can overwrite it the same way
      // whether the line is new or was queued earlier.
      _pending.append(kFramesLineSize, ' ');
      _end += static_cast<off_t>(kFramesLineSize);
    }
    _framesInLine += frames - _scriptFrames;
    _scriptFrames = frames;
    char line[kFramesLineSize + 16];
    std::snprintf(line, sizeof line, "{\"frames\": %*" PRId64 "}\n", kFramesDigits, _framesInLine);
    // At or past _pendingAt the line is still in the queue, and the difference is its index there.
    // An open line on disk has nothing queued behind it, because Append would have closed it.
    if (_framesLine >= _pendingAt)
      _pending.replace(static_cast<std::size_t>(_framesLine - _pendingAt), kFramesLineSize, line, kFramesLineSize);
    else
      WriteAt(_framesLine, line, kFramesLineSize);  // on disk already: rewritten in place
  }
}

// Has to run before a line is appended, so that the line follows the frames that came before it.
// _scene starts empty, so the first call after the boot frame also records the scene the game
// opened in.
void Recorder::CatchUp() {
  const int64_t done = platform::Time::frameCount;
  FramesTo(done);
  if (done < 1) return;  // no scene before the boot frame
  const std::string& scene = platform::SceneManager::GetActiveScene().Name();
  if (scene == _scene) return;
  _scene = scene;
  Append(OrderedJson{{"expect_scene", scene}}.dump());
}

// Writes the coming frame's pointer events first and counts the frame last, so the replay injects
// them before it steps that frame.
void Recorder::BeforeFrame(std::vector<platform::PointerEvent>& events) {
  // Comes before the _fd test, so the boot frame ignores input even when the recording has already
  // failed.
  if (platform::Time::frameCount == 0) events.clear();
  if (_fd < 0) return;
  CatchUp();
  for (const platform::PointerEvent& e : events) {
    _scratch.clear();
    // Indexed by the event kind's numeric value, so the order must stay that of PointerEventKind:
    // Down, Move, Up.
    static constexpr const char* kNames[] = {"{\"press\": ", "{\"move\": ", "{\"release\": "};
    _scratch += kNames[static_cast<int>(e.kind)];
    AppendPoint(_scratch, e.position);
    // The member's presence is what tells the replay to use a touch source; without it the event
    // keeps the default source.
    if (e.source == platform::PointerSource::Touch) _scratch += ", \"finger\": " + std::to_string(e.id);
    if (e.kind == platform::PointerEventKind::Down) {
      // Looked up before the frame runs, with the scene as the previous frame left it. The
      // replay's press command looks at the same moment, before its own injected press can change
      // anything.
      const std::string under = ObjectUnder(e.position);
      _scratch += ", \"on\": ";
      _scratch += under.empty() ? std::string("null") : Json(under).dump();
    }
    _scratch += '}';
    Append(_scratch);
  }
  // The coming frame is in the script before it runs: a session that dies inside it replays into it.
  FramesTo(platform::Time::frameCount + 1);
  Flush();
}

// An empty key name is skipped because the replay's key commands reject one.
void Recorder::Key(std::string_view keyName, bool down) {
  if (_fd < 0 || keyName.empty()) return;
  CatchUp();
  Append(OrderedJson{{down ? "key_down" : "key_up", keyName}}.dump());
  Flush();
}

void Recorder::Online(bool online) {
  if (_fd < 0) return;
  CatchUp();
  Append(OrderedJson{{"online", online}}.dump());
  Flush();
}

namespace {
// The longest time away a line may say (the driver's limit for a stay in the background).
constexpr double kMaxAwaySeconds = 365.0 * 24 * 3600;
}  // namespace

void Recorder::ToBackground() {
  if (_fd < 0) return;
  CatchUp();
  Append("{\"background_start\": true}");
  Flush();
}

// Rounds before clamping: 12.34567 becomes 12.346, a negative time becomes 0, and NaN or infinity
// counts as 0. The caller gets the rounded value, which is what the clock really moved by.
double Recorder::FromBackground(double awaySeconds) {
  // Whole milliseconds, so the line reads back as the very number the clock moved by.
  const double seconds =
      std::isfinite(awaySeconds) ? std::clamp(std::round(awaySeconds * 1000) / 1000, 0.0, kMaxAwaySeconds) : 0.0;
  // Moved whether or not the line can be written: the window's clock is the recording's.
  platform::Clock::Advance(seconds);
  if (_fd < 0) return seconds;
  CatchUp();
  char number[32];
  auto [end, ec] = std::to_chars(number, number + sizeof number, seconds);
  _scratch.assign("{\"background_end\": ");
  _scratch.append(number, ec == std::errc() ? end : number);
  _scratch += '}';
  Append(_scratch);
  Flush();
  return seconds;
}

// [SECTION] replay

void AddReplayCommands(Driver& driver, platform::FrameRunner& runner) {
  // A divergence is printed and the command still succeeds. A command's returned text is its
  // error, with an empty string for success, so malformed lines and differing play are reported in
  // separate ways.
  auto diverged = [&driver](const std::string& message) {
    driver.Print("divergence", {{"line", driver.CurrentLine()}, {"message", message}});
  };
  driver.AddCommand("session", [&driver](const Json&) {
    if (driver.CurrentLine() != 1) return std::string("session: only the first line of a recording starts a session");
    return std::string();  // applied before the boot
  });
  for (const auto& [name, kind] :
       {std::pair{"press", platform::PointerEventKind::Down}, std::pair{"move", platform::PointerEventKind::Move},
        std::pair{"release", platform::PointerEventKind::Up}}) {
    // The name and kind are copied into the handler, which outlives this loop. The driver and the
    // runner are held by reference and must outlive the commands.
    driver.AddCommand(name, [&runner, diverged, name = std::string(name), kind = kind](const Json& c) {
      platform::PointerEvent e;
      e.kind = kind;
      std::string error;
      if (!Driver::ReadPoint(c[name], e.position.x, e.position.y, error)) return error.insert(0, name + ": ");
      if (c.contains("finger")) {
        if (!c["finger"].is_number_integer()) return name + ": \"finger\" must be a whole number";
        e.source = platform::PointerSource::Touch;
        e.id = c["finger"].get<int64_t>();
      }
      if (c.contains("on")) {
        if (!c["on"].is_string() && !c["on"].is_null()) return name + ": \"on\" must be an object path or null";
        // Null becomes the empty string, which is also what ObjectUnder returns when nothing is
        // hit, so one comparison covers both cases.
        const std::string want = c["on"].is_null() ? std::string() : c["on"].get<std::string>();
        const std::string found = ObjectUnder(e.position);
        if (found != want)
          diverged("the recording pressed " + (want.empty() ? std::string("nothing") : "\"" + want + "\"") +
                   " here; the replay finds " + (found.empty() ? std::string("nothing") : "\"" + found + "\""));
      }
      // Injected even after a divergence, so the rest of the script still runs with the recorded
      // input.
      runner.Inject(e);
      return std::string();
    });
  }
  for (const auto& [name, down] : {std::pair{"key_down", true}, std::pair{"key_up", false}}) {
    driver.AddCommand(name, [name = std::string(name), down = down](const Json& c) {
      if (!c[name].is_string() || c[name].get<std::string>().empty()) return name + ": expected a key name";
      platform::Keyboard::QueueEvent(c[name].get<std::string>(), down);
      return std::string();
    });
  }
  // A stay in the background as the window had it: paused on one line, the wall clock moved on and resumed on a
  // later one (no frames run between them in a recording; a session that ended away ends paused).
  auto away = std::make_shared<bool>(false);
  // The flag is shared with background_end, so the two must alternate: a second start without an
  // end between them is an error, and so is an end without a start.
  driver.AddCommand("background_start", [&driver, away](const Json& c) {
    if (c["background_start"] != true) return std::string("background_start: expected true");
    if (*away) return std::string("background_start: the app is in the background already");
    *away = true;
    platform::Engine::SendApplicationPause(true);
    driver.Print("paused", OrderedJson::object());
    return std::string();
  });
  driver.AddCommand("background_end", [&driver, away](const Json& c) {
    const Json& v = c["background_end"];
    // Written as a negated range test so that a value that compares false with everything is
    // refused too. The upper limit is the one FromBackground clamps to, so what it writes is
    // accepted here.
    if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= kMaxAwaySeconds))
      return std::string("background_end: expected the seconds away, from 0 to 31536000");
    if (!*away) return std::string("background_end: the app is not in the background (no background_start before)");
    *away = false;
    // The clock moves before the resume is sent, as FromBackground does it while recording, so
    // code that reads the time on resuming sees the stay as already over.
    platform::Clock::Advance(v.get<double>());
    platform::Engine::SendApplicationPause(false);
    driver.Print("resumed", {{"seconds", v.get<double>()}, {"clock", platform::Clock::Now().ToString()}});
    return std::string();
  });
  // What the replay has shown in the current frame, for expect_event.
  // Kept as the text of each event ({"event": kind, ...fields}), in buffers reused from frame to frame, so that
  // listening costs no allocation; an expect_event reads them back.
  struct Shown {
    // The frame that `text` and `ends` belong to; -1 until the first event arrives.
    int64_t frame = -1;
    std::string text;
    // End offset of each event in `text`, where each begins at the previous end: events of 20 and
    // 35 bytes give 20 and 55.
    std::vector<std::size_t> ends;
  };
  auto shown = std::make_shared<Shown>();
  shown->text.reserve(8192);
  shown->ends.reserve(128);
  platform::EventStream::AddEventListener([shown](const platform::EventStream::Event& e) {
    // The buffers are emptied by the first event of a new frame, not at the frame's start. After a
    // quiet frame they still hold older events, which is why expect_event compares the frame
    // number before it reads them.
    if (shown->frame != platform::Time::frameCount) {
      shown->frame = platform::Time::frameCount;
      shown->text.clear();
      shown->ends.clear();
    }
    std::string& text = shown->text;
    text += "{\"event\":";
    platform::json_text::AppendString(text, e.kind);
    const std::size_t comma = text.size();
    text += ',';
    e.AppendMembers(text);
    // The comma was added before it was known whether any members follow. If the text ends right
    // after it, there were none and it is taken back, since {"event":"x",} would not parse.
    if (text.size() == comma + 1) text.pop_back();
    text += '}';
    shown->ends.push_back(text.size());
  });
  driver.AddCommand("expect_event", [diverged, shown](const Json& c) {
    const Json& want = c["expect_event"];
    if (!want.is_object() || !want.contains("event") || !want["event"].is_string())
      return std::string("expect_event: expected an event object {\"event\": kind, ...}");
    bool found = false;
    if (shown->frame == platform::Time::frameCount) {
      std::size_t begin = 0;
      for (std::size_t end : shown->ends) {
        // Later members win over earlier ones of the same name, as the fields overrode "event" before.
        const Json event = Json::parse(std::string_view(shown->text).substr(begin, end - begin), nullptr, false);
        begin = end;
        // The whole objects must be equal: a missing, extra or changed field counts as a
        // difference, while the order of fields does not matter. A match does not use the event
        // up, so the order of events within a frame is not checked.
        if (event == want) {
          found = true;
          break;
        }
      }
    }
    if (!found) diverged("the recording showed " + want.dump() + " in this frame; the replay did not");
    return std::string();
  });
  driver.AddCommand("expect_scene", [diverged](const Json& c) {
    if (!c["expect_scene"].is_string()) return std::string("expect_scene: expected a scene name");
    const std::string want = c["expect_scene"].get<std::string>();
    const std::string& found = platform::SceneManager::GetActiveScene().Name();
    if (found != want) diverged("the recording was in the scene \"" + want + "\"; the replay is in \"" + found + "\"");
    return std::string();
  });
}

}  // namespace app

// [SECTION] window sessions

namespace app {
namespace {

// What the crash handler prints: made before any fault, since a handler may not allocate.
char g_crashNote[4096];
// Zero means there is no note to print. End sets it back to zero, which silences the handler while
// leaving it installed.
std::size_t g_crashNoteSize = 0;

// Limited to write and raise, which may be called from a signal handler; formatting or allocating
// here could hang on a lock the faulting code holds.
void OnFault(int signal) {
  if (g_crashNoteSize > 0) {
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, g_crashNote, g_crashNoteSize);
  }
  ::raise(signal);  // SA_RESETHAND put the default action back: the process ends as it would have
}

void KeepOnFault(const std::filesystem::path& file) {
  const std::string note = "puzzle: the app stopped on a fault; this session's recording is kept at " + file.string() +
                           " (replay it with: puzzle --headless --script " + file.string() + ")\n";
  // A longer note is cut to the buffer. It has no terminator, so the handler depends on this size.
  // Both are set before the handlers are installed below.
  g_crashNoteSize = std::min(note.size(), sizeof g_crashNote);
  std::memcpy(g_crashNote, note.data(), g_crashNoteSize);
  struct sigaction action {};
  action.sa_handler = OnFault;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) sigaction(signal, &action, nullptr);
}

// Removes the oldest kept recordings so that, with the one about to start, `keep` remain.
void Prune(const std::filesystem::path& folder, int keep) {
  std::vector<std::filesystem::path> kept;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // Only names of the automatic form count, so other files in the folder are neither counted nor
    // removed.
    if (name.starts_with("session-") && name.ends_with(".jsonl")) kept.push_back(entry.path());
  }
  std::sort(kept.begin(), kept.end());  // the names start with the date and time
  // Leaves keep - 1 files to make room for the new one. With keep 5 and 7 files, i runs over 0, 1
  // and 2, and 4 stay; with 4 files or fewer nothing is removed.
  for (std::size_t i = 0; i + static_cast<std::size_t>(keep) < kept.size() + 1; ++i)
    std::filesystem::remove(kept[i], ec);
}

// Every key SDL reports, whoever handles it.
int WatchKeys(void* self, SDL_Event* event) {
  // Auto-repeat is left out, so a held key gives one key_down and one key_up.
  if ((event->type == SDL_KEYDOWN || event->type == SDL_KEYUP) && event->key.repeat == 0)
    static_cast<WindowRecording*>(self)->OnKey(SDL_GetKeyName(event->key.keysym.sym), event->type == SDL_KEYDOWN);
  return 1;
}

// Turns yyyy-MM-dd HH:mm:ss into yyyyMMdd-HHmmss. The fixed width makes sorting by name the same
// as sorting by time, which Prune relies on.
std::string FileStamp(const platform::DateTime& when) {
  std::string text = when.ToString();  // yyyy-MM-dd HH:mm:ss
  std::erase_if(text, [](char c) { return c == '-' || c == ':'; });
  std::replace(text.begin(), text.end(), ' ', '-');
  return text;
}

}  // namespace

std::unique_ptr<WindowRecording> WindowRecording::Open(const Options& options, const std::filesystem::path& dataDir,
                                                       platform::FrameRunner& runner) {
  std::unique_ptr<WindowRecording> r(new WindowRecording());
  // Whole seconds, so that the replay's clock line sets exactly this time.
  const platform::DateTime now = *platform::DateTime::Parse(platform::Clock::Now().ToString());
  std::filesystem::path file = options.record;
  if (file.empty()) {
    r->_automatic = true;
    const std::filesystem::path folder = dataDir / "recordings";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    Prune(folder, kKept);
    // The process id keeps two sessions started within the same second from truncating each
    // other's file.
    file = folder / ("session-" + FileStamp(now) + "-" + std::to_string(::getpid()) + ".jsonl");
  }
  std::string error;
  r->_recorder = Recorder::Create(file, error);
  // Returns before the clock, the runner or the signal handlers are touched, so a session that
  // can't be recorded runs as if no recording had been asked for.
  if (!r->_recorder) {
    std::fprintf(stderr, "puzzle: %s; this session is not recorded\n", error.c_str());
    return nullptr;
  }
  platform::Clock::Set(now);
  r->_start.clock = now.ToString();
  std::vector<std::pair<std::string, platform::PrefValue>> stored;
  // Read here, ahead of the boot, so the list holds the settings the session started from and not
  // what it stored later. If listing fails, the recording still goes on.
  if (!platform::Prefs::Backend()->List(stored, error))
    platform::Debug::LogWarning("the session recording starts without the stored settings: " + error);
  for (auto& [key, value] : stored) {
    if (auto* text = std::get_if<std::string>(&value))
      r->_start.prefs[key] = *text;
    else if (auto* number = std::get_if<int32_t>(&value))
      r->_start.prefs[key] = *number;
    else
      r->_start.prefs[key] = std::get<float>(value);
  }
  r->_runner = &runner;
  r->_assets = options.assets;
  runner.SetFixedClock(true);
  KeepOnFault(file);
  return r;
}

// Both hooks hold this object's address. After End, _runner is null, so a runner that is already
// gone is not touched.
WindowRecording::~WindowRecording() {
  SDL_DelEventWatch(&WatchKeys, this);
  if (_runner) _runner->SetInputObserver(nullptr);
}

void WindowRecording::Begin() {
  _start.seed = platform::Random::Seed();
  _start.lang = platform::sdk::Services::Locale().LanguageCode();
  _start.country = platform::sdk::Services::Locale().CountryCode();
  _start.assets = _assets;
  // The session sees what the recording says: the system's answer now, then each change as it is noticed.
  _online = platform::sdk::LocalReachability::FromInterfaces() != platform::sdk::NetworkReachability::NotReachable;
  _start.online = _online;
  if (auto* local = platform::sdk::Services::Local()) local->SetOnline(_online);
  _recorder->Start(_start);
  _recorder->ExpectEvents(ExpectedEventKinds());
  SDL_AddEventWatch(&WatchKeys, this);
  _runner->SetInputObserver([this](std::vector<platform::PointerEvent>& events) {
    // Asking the system's interfaces costs about 60 us: once a second is often enough.
    if (platform::Time::frameCount % 60 == 0) {
      const bool online =
          platform::sdk::LocalReachability::FromInterfaces() != platform::sdk::NetworkReachability::NotReachable;
      // Only a change is applied and written. Online runs ahead of BeforeFrame below, so its line
      // stands before the frame that first sees the new state.
      if (online != _online) {
        _online = online;
        if (auto* local = platform::sdk::Services::Local()) local->SetOnline(online);
        _recorder->Online(online);
      }
    }
    _recorder->BeforeFrame(events);
  });
}

// Needs the runner alive for the screenshot, so call it before the runner is destroyed. A second
// call returns at once because _runner is null by then.
void WindowRecording::End() {
  if (!_runner) return;
  SDL_DelEventWatch(&WatchKeys, this);
  platform::FrameRunner& runner = *_runner;
  runner.SetInputObserver(nullptr);
  _runner = nullptr;  // the runner may go before this object
  // Cleared before the file is removed, so a fault during shutdown does not point to a recording
  // that is gone.
  g_crashNoteSize = 0;
  if (_automatic) {
    std::error_code ec;
    std::filesystem::remove(_recorder->File(), ec);
    return;
  }
  std::string error;
  const std::string shot = _recorder->File().string() + ".last.png";
  if (!runner.Screenshot(shot, error))
    std::fprintf(stderr, "puzzle: the window's last frame was not saved to %s: %s\n", shot.c_str(), error.c_str());
}

}  // namespace app
