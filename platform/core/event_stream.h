// Observable events of a run (page shown, sound played, advert shown, analytics sent, level ended, ...): every
// layer reports what a player or a tester would notice here, and the headless driver prints each as one JSON
// line. Nothing in the game reads them back; with no listener an event costs one check.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

class EventStream {
 public:
  using Fields = nlohmann::ordered_json;

  // One event as a listener hears it: its fields come either as an object or as JSON text.
  struct Event {
    std::string_view kind;
    const Fields* object = nullptr;  // emitted by Emit
    std::string_view members;        // emitted by EmitMembers: an object's members, without the braces
    // The fields as an object (parsed when they came as text).
    Fields Object() const;
    // Appends the fields as members text ("key":value,...; nothing when there are none).
    void AppendMembers(std::string& out) const;
  };

  // A text buffer for EmitMembers, kept between uses (per thread, one per nesting depth), so that writing an
  // event allocates nothing once the buffer has grown. Cleared when taken.
  class Buffer {
   public:
    Buffer();
    ~Buffer();
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    std::string& text;
  };

  // Reports event `kind` ("sound", "page_shown", ...) with its fields (an object; may be empty).
  static void Emit(std::string_view kind, Fields fields = Fields::object());
  // The same with the fields given as the members of a JSON object in compact text ("format":"mrec","code":204),
  // written with json_text so that they read as Emit's would.
  static void EmitMembers(std::string_view kind, std::string_view members);
  // True when someone listens; lets callers skip building fields.
  static bool Active();
  // Main thread only. Returns an id for RemoveListener.
  static int AddListener(std::function<void(std::string_view kind, const Fields& fields)> listener);
  // A listener that takes the event as it came (no object is built for text fields unless it asks).
  static int AddEventListener(std::function<void(const Event& event)> listener);
  static void RemoveListener(int id);
};

}  // namespace platform
