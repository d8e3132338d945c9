// Session recording: a window session written, as it runs, as a driver script that `puzzle --headless --script`
// replays to the same frame: the start (seed, clock, locale, reachability, stored settings), then fixed-step frames
// with each pointer event and key on its frame, and what the game showed (scene, object under a press, events),
// which the replay checks, reporting a divergence with the frame and the line. The open {"frames": n} line is
// rewritten in place each frame, so a killed session replays to its last frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/input/input.h"

namespace platform {
class FrameRunner;
}

namespace app {

class Driver;
struct Options;

// What a replay sets before it boots: the first line of a recording, {"session": {...}}.
struct SessionStart {
  uint32_t seed = 0;
  std::string clock;  // yyyy-MM-dd HH:mm:ss
  std::string lang, country;
  std::string assets;  // the content root the window ran on, when --assets named one
  std::optional<bool> online;
  nlohmann::ordered_json prefs = nlohmann::ordered_json::object();  // key: text, integer or number

  nlohmann::ordered_json ToJson() const;
  // The replay's side: the seed, locale and content root into the options; the stored settings and the clock before the
  // boot (the store is open); the reachability after it (the services are up).
  void ApplyToOptions(Options& options) const;
  void ApplyBeforeBoot() const;
  void ApplyAfterBoot() const;
  // Reads the members of the "session" object; false with `error` naming the member at fault.
  static bool Read(const nlohmann::json& session, SessionStart& out, std::string& error);
};

// Reads the first line of `script`: `out` stays empty when it is not a session line. False with `error` when the
// file cannot be read or the session line is malformed.
bool ReadSessionStart(const std::filesystem::path& script, std::optional<SessionStart>& out, std::string& error);

// Where a press at `point` (design px) lands: the path of the topmost UI graphic, else of the world collider under
// it; empty when nothing is there.
std::string ObjectUnder(platform::Vec2 point);

class Recorder {
 public:
  // Creates (truncates) `file`; nullptr with `error`.
  static std::unique_ptr<Recorder> Create(const std::filesystem::path& file, std::string& error);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // The first line. Call once, before the first frame.
  void Start(const SessionStart& start);
  // Before each frame, with the pointer events that frame applies (FrameRunner's input observer). The boot frame
  // takes none, as in a replay, whose script starts after it: those are dropped.
  void BeforeFrame(std::vector<platform::PointerEvent>& events);
  // A key that reaches the game in the coming frame.
  void Key(std::string_view keyName, bool down);
  // The network came up or went down; the coming frame sees it.
  void Online(bool online);
  // The app goes to the background (the window was minimised; no frames run until it returns): call before the
  // services hear of it, so that what they show is checked after the replay's pause.
  void ToBackground();
  // It returns after `awaySeconds` of real time. The wall clock, which moves with the frames while recording, moves
  // on by that time (in whole milliseconds, at most a year), as the replay's will; call before the services hear
  // of the return. Returns the seconds the clock moved.
  double FromBackground(double awaySeconds);
  // From now on, each event of these kinds (EventStream) is written as {"expect_event": {...}} after the frame
  // it happened in, for the replay to check.
  void ExpectEvents(std::vector<std::string> kinds);

  const std::filesystem::path& File() const { return _file; }
  // Frames the script steps after the replay's boot frame (what a replay of the file so far runs).
  int64_t ScriptFrames() const { return _scriptFrames; }
  // False once a write failed (the disk is full); the session goes on unrecorded.
  bool Ok() const { return _fd >= 0; }

 private:
  explicit Recorder(int fd, std::filesystem::path file) : _fd(fd), _file(std::move(file)) {}
  void FramesTo(int64_t frames);  // the open frames line reaches `frames` frames of the whole run
  void CatchUp();                 // frames run since the last call, then the scene if it changed
  // Lines are gathered and written with one call when the recorder returns, so each line is on disk by then.
  void Append(const std::string& line);
  void Flush();
  void WriteAt(off_t offset, const char* data, std::size_t size);
  void Fail(const char* what);

  int _fd = -1;
  std::filesystem::path _file;
  off_t _end = 0;        // the file's length once _pending is written
  off_t _pendingAt = 0;  // where _pending goes
  std::string _pending;
  // The replay has run one frame (the boot frame) when it reads the first line.
  int64_t _scriptFrames = 1;
  off_t _framesLine = -1;  // offset of the open {"frames": n} line; -1: none
  int64_t _framesInLine = 0;
  std::string _scene;
  std::string _scratch;
  std::vector<std::string> _expectedKinds;
  int _eventListener = 0;
};

// The events a window recording expects the replay to show on the same frame: what the player saw of play and
// the advert answers.
inline const std::vector<std::string>& ExpectedEventKinds() {
  static const std::vector<std::string> kinds = {
      "scene_loaded", "level_loaded",  "level_ended",     "page_shown",         "tip_opened",
      "advert_shown", "advert_closed", "advert_rewarded", "advert_load_failed", "dialog"};
  return kinds;
}

// The replay's commands: press, move, release (design px, "finger" for a touch), key_down, key_up,
// background_start and background_end (the time away), expect_scene, expect_event (the event was shown in the frame
// just run), and session (accepted on the first line only; main applies
// it before the boot).
void AddReplayCommands(Driver& driver, platform::FrameRunner& runner);

}  // namespace app

namespace app {

struct Options;

// A window session's recording: to --record FILE, else to recordings/ in the data folder, where it is removed when
// the window closes normally and kept when the session crashes, fails an assertion or is killed (the newest
// kKept such files stay, older ones are removed at the next start). A crash prints where the file is.
class WindowRecording {
 public:
  static constexpr int kKept = 5;
  // Before the boot: sets the wall clock to now (whole seconds; main then steps it with the frames), puts the
  // runner on the fixed frame clock and notes the stored settings. nullptr with the reason on stderr.
  static std::unique_ptr<WindowRecording> Open(const Options& options, const std::filesystem::path& dataDir,
                                               platform::FrameRunner& runner);
  ~WindowRecording();
  WindowRecording(const WindowRecording&) = delete;
  WindowRecording& operator=(const WindowRecording&) = delete;
  // After the boot: the first line (seed, locale, reachability) and the frame and key hooks.
  void Begin();
  // The window closed normally: --record keeps its file and the last frame beside it (FILE.last.png); the
  // automatic recording is removed.
  void End();
  const std::filesystem::path& File() const { return _recorder->File(); }
  // A key as SDL reported it (the event watch), before the game's input phase sees it.
  void OnKey(std::string_view keyName, bool down) { _recorder->Key(keyName, down); }
  // The window was minimised and restored (the window shell's background hooks).
  void ToBackground() { _recorder->ToBackground(); }
  void FromBackground(double awaySeconds) { _recorder->FromBackground(awaySeconds); }

 private:
  WindowRecording() = default;
  std::unique_ptr<Recorder> _recorder;
  platform::FrameRunner* _runner = nullptr;
  SessionStart _start;
  std::string _assets;
  bool _automatic = false;
  bool _online = false;
};

}  // namespace app
