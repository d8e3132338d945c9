/*
 * Runs a script of JSON commands and writes what happens as JSON lines. The constructor listens to
 * the event stream and the debug log, whose entries become output lines as they occur, and fills
 * the command table with the built-in handlers. Run reads the script and gives each line that is
 * not blank to RunLine, which parses it, finds the handler and turns a returned error text into an
 * "error" event. Handlers move the app on through the hooks: stepFrames and stepSeconds must be
 * set before a script uses frames or wait, while restart and stopRequested may be empty.
 */
#include "app/driver.h"

#include <cmath>
#include <cstdint>
#include <istream>
#include <ostream>

#include "platform/assets/assets.h"
#include "platform/core/json_text.h"
#include "platform/platform.h"
#include "platform/store/prefs.h"

namespace app {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Scripts wait in seconds; a day of frames is plenty for any test and keeps a typo from running for ever.
constexpr double kMaxWaitSeconds = 24 * 3600;
// No command needs more; a longer line is refused before it is parsed.
constexpr std::size_t kMaxLineBytes = 1 << 20;
// How much of a refused line an error repeats.
constexpr std::size_t kMaxEchoBytes = 200;

// A text of 5000 bytes keeps its first 200 and ends in "... (5000 bytes)". The cut counts bytes
// and can split a UTF-8 character, which Print then replaces.
std::string Shorten(const std::string& text) {
  if (text.size() <= kMaxEchoBytes) return text;
  return text.substr(0, kMaxEchoBytes) + "... (" + std::to_string(text.size()) + " bytes)";
}

// The dates the app can write and read back ("yyyy-MM-dd HH:mm:ss").
bool ClockInRange(const platform::DateTime& when) {
  return when.Year() >= 1 && when.Year() <= 9999;
}

// Returns an empty text when `v` is a finite number from min to max, both included. `out` is
// written before the range check, so callers may use it only when the result is empty.
std::string NeedNumber(const Json& v, double min, double max, double& out) {
  if (!v.is_number()) return "expected a number";
  out = v.get<double>();
  if (!std::isfinite(out) || out < min || out > max)
    return "expected a number from " + std::to_string(min) + " to " + std::to_string(max);
  return {};
}

}  // namespace

Driver::Driver(std::ostream& out, Hooks hooks) : _out(out), _hooks(std::move(hooks)) {
  // The listener captures `this`, so its id is kept for the destructor to remove it.
  _eventListener = platform::EventStream::AddEventListener([this](const platform::EventStream::Event& e) {
    if (e.object)
      Print(e.kind, *e.object);
    else
      PrintMembers(e.kind, e.members);
  });
  _logListener = platform::Debug::AddListener([this](const platform::LogEntry& e) {
    // The debug log's information lines are the game's own account of play ("game_end_fail:5"); warnings and
    // errors say what went wrong.
    static constexpr const char* kKinds[] = {"log", "log_warning", "log_error"};
    platform::EventStream::Buffer fields;
    platform::json_text::Members(fields.text).String("message", e.text);
    // The level is used as an index, so its values must run from 0 to 2 in the order of kKinds.
    PrintMembers(kKinds[static_cast<int>(e.level)], fields.text);
  });

  AddCommand("wait", [this](const Json& c) {
    double s = 0;
    // Indexing a const object requires the key to exist. That holds in the handlers because
    // RunLine calls one only for a key it has found in the command.
    if (auto err = NeedNumber(c["wait"], 0, kMaxWaitSeconds, s); !err.empty()) return "wait: " + err;
    _hooks.stepSeconds(s);
    return std::string();
  });
  AddCommand("frames", [this](const Json& c) {
    double n = 0;
    // The upper limit is 86400 * 60 = 5184000 frames, which fits the int that the hook takes.
    if (auto err = NeedNumber(c["frames"], 0, kMaxWaitSeconds * 60, n); !err.empty()) return "frames: " + err;
    // 2.0 passes as a whole number; 2.5 is refused rather than rounded.
    if (n != std::floor(n)) return std::string("frames: expected a whole number");
    _hooks.stepFrames(static_cast<int>(n));
    return std::string();
  });
  AddCommand("clock", [](const Json& c) {
    if (!c["clock"].is_string()) return std::string("clock: expected \"yyyy-MM-dd HH:mm:ss\"");
    auto when = platform::DateTime::Parse(c["clock"].get<std::string>());
    if (!when) return "clock: \"" + c["clock"].get<std::string>() + "\" is not of the form yyyy-MM-dd HH:mm:ss";
    if (!ClockInRange(*when)) return std::string("clock: the year must be from 0001 to 9999");
    platform::Clock::Set(*when);
    return std::string();
  });
  AddCommand("advance_clock", [](const Json& c) {
    double s = 0;
    // Ten years of 365 days either way (315360000 seconds); a negative number moves the clock
    // back.
    if (auto err = NeedNumber(c["advance_clock"], -kMaxWaitSeconds * 3650, kMaxWaitSeconds * 3650, s); !err.empty())
      return "advance_clock: " + err;
    // The clock is moved first and checked afterwards, so the old time is needed to undo a move
    // out of range.
    const platform::DateTime before = platform::Clock::Now();
    platform::Clock::Advance(s);
    if (!ClockInRange(platform::Clock::Now())) {
      platform::Clock::Set(before);
      return std::string("advance_clock: the clock would leave the years 0001 to 9999; it is left as it was");
    }
    return std::string();
  });
  AddCommand("background", [this](const Json& c) {
    double s = 0;
    if (auto err = NeedNumber(c["background"], 0, kMaxWaitSeconds * 365, s); !err.empty()) return "background: " + err;
    // The app is paused: no frames run while the wall clock moves on, then it resumes.
    platform::Engine::SendApplicationPause(true);
    Print("paused", {{"seconds", s}});
    // Moved between the two pause messages, so code that notes the time on pausing finds the full
    // gap on resuming: 3600 gives an hour.
    platform::Clock::Advance(s);
    platform::Engine::SendApplicationPause(false);
    Print("resumed", {{"clock", platform::Clock::Now().ToString()}});
    return std::string();
  });
  AddCommand("dump", [this](const Json& c) {
    if (!c["dump"].is_string()) return std::string("dump: expected an object path");
    const std::string path = c["dump"].get<std::string>();
    platform::Object* o = platform::FindObjectByPath(path);
    if (!o) return "dump: no object at \"" + path + "\"";
    OrderedJson fields;
    fields["path"] = path;
    fields["activeInHierarchy"] = o->ActiveInHierarchy();
    fields["worldPosition"] = {o->Position().x, o->Position().y, o->Position().z};
    fields["object"] = platform::WriteObjectTree(*o);
    Print("dump", fields);
    return std::string();
  });
  AddCommand("prefs", [this](const Json& c) {
    if (!c["prefs"].is_string()) return std::string("prefs: expected a key");
    const std::string key = c["prefs"].get<std::string>();
    OrderedJson fields;
    fields["key"] = key;
    std::optional<platform::PrefValue> value;
    std::string error;
    // A failed read and a missing key are different results: the first is an error, the second
    // leaves `value` empty and prints null.
    if (!platform::Prefs::Backend()->Read(key, value, error)) return "prefs: the store could not be read: " + error;
    if (!value)
      fields["value"] = nullptr;
    else if (auto* s = std::get_if<std::string>(&*value))
      fields["value"] = *s;
    else if (auto* i = std::get_if<int32_t>(&*value))
      fields["value"] = *i;
    else
      fields["value"] = platform::WriteFloat(std::get<float>(*value));
    Print("prefs", fields);
    return std::string();
  });
  // Seeds the store, as a bug report's saved state would: {"set_prefs": {"key": K, "value": text | integer | number}}.
  // What the running game has already read stays as it was until a {"restart": true}.
  AddCommand("set_prefs", [](const Json& c) {
    const Json& p = c["set_prefs"];
    if (!p.is_object() || !p.contains("key") || !p["key"].is_string() || !p.contains("value"))
      return std::string("set_prefs: expected {\"key\": text, \"value\": text or number}");
    const std::string key = p["key"].get<std::string>();
    const Json& v = p["value"];
    // The JSON type picks the setter: 5 is stored as an integer, 5.0 as a float. An integer such
    // as 3000000000, too big for 32 bits, is refused and not turned into a float.
    bool stored = false;
    if (v.is_string())
      stored = platform::Prefs::SetString(key, v.get<std::string>());
    else if (v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX)
      stored = platform::Prefs::SetInt(key, static_cast<int32_t>(v.get<int64_t>()));
    else if (v.is_number_float())
      stored = platform::Prefs::SetFloat(key, v.get<float>());
    else
      return "set_prefs: " + key + ": the value must be text, a 32-bit integer or a number";
    return stored ? std::string() : "set_prefs: " + key + ": the store refused the write";
  });
  AddCommand("load_scene", [](const Json& c) {
    double i = 0;
    const int count = platform::SceneManager::SceneCount();
    // The whole-number test runs only after the range test has passed, so `i` is valid there. With
    // no scenes the maximum is -1 and every index is refused.
    if (auto err = NeedNumber(c["load_scene"], 0, count - 1, i); !err.empty() || i != std::floor(i))
      return "load_scene: expected a build index from 0 to " + std::to_string(count - 1) +
             " (assets/Scenes/build.json)";
    platform::SceneManager::LoadScene(static_cast<int>(i));
    return std::string();
  });
  AddCommand("restart", [this](const Json& c) {
    // Only the JSON boolean passes; 1 and "true" are refused.
    if (c["restart"] != true) return std::string("restart: expected true");
    // Printed before the hook runs, so this line comes ahead of anything the new boot prints.
    Print("restart", OrderedJson::object());
    if (_hooks.restart) _hooks.restart();
    return std::string();
  });
}

// Both listeners hold `this`, so they must be gone before the driver is.
Driver::~Driver() {
  platform::EventStream::RemoveListener(_eventListener);
  platform::Debug::RemoveListener(_logListener);
}

// On failure x and y keep their old values; on success `error` is left untouched.
bool Driver::ReadPoint(const Json& value, float& x, float& y, std::string& error) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
    error = "expected a point [x, y] in design pixels";
    return false;
  }
  // Range is checked in double, before narrowing to float; each coordinate may run from -1000000
  // to 1000000.
  const double dx = value[0].get<double>(), dy = value[1].get<double>();
  if (!std::isfinite(dx) || !std::isfinite(dy) || std::fabs(dx) > 1e6 || std::fabs(dy) > 1e6) {
    error = "the point is out of range";
    return false;
  }
  x = static_cast<float>(dx);
  y = static_cast<float>(dy);
  return true;
}

// A name already in the table gets the new handler, so a later layer can replace a built-in
// command.
void Driver::AddCommand(std::string name, Command handler) {
  _commands[std::move(name)] = std::move(handler);
}

void Driver::Print(std::string_view kind, const OrderedJson& fields) {
  OrderedJson line;
  line["event"] = kind;
  line["frame"] = platform::Time::frameCount;
  // Fields are assigned by key, so one named "event" or "frame" would overwrite the value set
  // above. Anything but an object adds no fields.
  if (fields.is_object())
    for (auto& [k, v] : fields.items()) line[k] = v;
  // The indent of -1 keeps the event on one line, and `replace` puts a substitute character for
  // invalid UTF-8, where the default handler would throw.
  _out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  _out.flush();
}

void Driver::PrintMembers(std::string_view kind, std::string_view members) {
  // Written as Print writes it, into a line kept between calls: an event line allocates nothing.
  thread_local std::string line;
  line.clear();
  line += "{\"event\":";
  platform::json_text::AppendString(line, kind);
  line += ",\"frame\":";
  platform::json_text::AppendInt(line, platform::Time::frameCount);
  // The members go in unchecked: they must be valid JSON, with no comma at either end, or the
  // whole line is broken.
  if (!members.empty()) {
    line += ',';
    line += members;
  }
  line += "}\n";
  _out.write(line.data(), static_cast<std::streamsize>(line.size()));
  _out.flush();
}

bool Driver::RunLine(const std::string& line, int number) {
  _line = number;
  auto fail = [&](const std::string& message) {
    Print("error", {{"line", number}, {"message", message}});
    return false;
  };
  // A line of exactly 1048576 bytes still passes.
  if (line.size() > kMaxLineBytes)
    return fail("the line is " + std::to_string(line.size()) + " bytes long, over the limit of 1 MiB");
  if (line.find('\0') != std::string::npos)
    return fail("the line holds a NUL byte at column " + std::to_string(line.find('\0') + 1));
  Json command;
  try {
    command = Json::parse(line);
  } catch (const Json::exception& e) {
    return fail("not a JSON line: " + Shorten(e.what()));
  }
  if (!command.is_object() || command.empty()) return fail("expected an object with one command");
  // The first known key is the command; the others are its modifiers ("seconds" of a drag).
  for (auto it = command.begin(); it != command.end(); ++it) {
    auto handler = _commands.find(it.key());
    if (handler == _commands.end()) continue;
    std::string error = handler->second(command);
    return error.empty() ? true : fail(error);
  }
  std::string known;
  for (auto& [name, fn] : _commands) known += (known.empty() ? "" : ", ") + name;
  return fail("no known command in " + Shorten(command.dump()) + " (known: " + known + ")");
}

int Driver::Run(std::istream& script) {
  std::string line;
  int number = 0, failed = 0;
  // The flag is tested before the next read, so a Stop from inside a handler lets that line
  // finish. Nothing clears it, and a later Run returns 0 at once.
  while (!_stopped && std::getline(script, line)) {
    if (_hooks.stopRequested && _hooks.stopRequested()) break;
    // Blank lines count too, so the numbers in errors match the script's own lines.
    ++number;
    // The \r makes an empty line of a CRLF script blank as well.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;  // blank lines are allowed
    if (!RunLine(line, number)) ++failed;
  }
  return failed;
}

}  // namespace app
