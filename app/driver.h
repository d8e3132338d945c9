// The headless driver: runs the app without a window from a script of JSON lines, one command a line, and writes
// one JSON line per observable event to its output. Commands the engine core can carry are built in (wait,
// frames, dump, prefs, set_prefs, clock, advance_clock, background, load_scene, restart); the media and service
// layers add theirs (tap, drag, click, screenshot, ads, online...) through AddCommand, so this file knows none of
// them.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace app {

class Driver {
 public:
  using Json = nlohmann::json;
  // A command handler gets the whole command object; it returns an error text, empty on success.
  using Command = std::function<std::string(const Json& command)>;

  // How the driver moves the app on: frames of the fixed step, seconds of them, and a restart (a new process on
  // the same store: the app's boot sequence).
  struct Hooks {
    std::function<void(int frames)> stepFrames;
    std::function<void(double seconds)> stepSeconds;
    std::function<void()> restart;
    std::function<bool()> stopRequested;  // checked between lines; may be empty
  };
  Driver(std::ostream& out, Hooks hooks);
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  void AddCommand(std::string name, Command handler);
  // Runs every line of `script`; a bad line gives an "error" event naming it and the run goes on. Returns the
  // number of lines that failed.
  int Run(std::istream& script);
  // Ends the run after the current line (the app quit).
  void Stop() { _stopped = true; }
  // Runs one line (1-based number for messages).
  bool RunLine(const std::string& line, int number);

  // The script line being run (1-based), 0 outside Run.
  int CurrentLine() const { return _line; }

  // Reads a point [x, y] in design pixels; false with `error` set.
  static bool ReadPoint(const Json& value, float& x, float& y, std::string& error);

  // Writes an event line: {"event": kind, "frame": n, ...fields}.
  void Print(std::string_view kind, const nlohmann::ordered_json& fields);
  // The same line with the fields given as JSON members text ("key":value,...; may be empty).
  void PrintMembers(std::string_view kind, std::string_view members);

 private:
  std::ostream& _out;
  Hooks _hooks;
  std::map<std::string, Command, std::less<>> _commands;
  int _eventListener = 0;
  int _logListener = 0;
  bool _stopped = false;
  int _line = 0;
};

}  // namespace app
