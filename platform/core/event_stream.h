// Observable events of a run (page shown, sound played, advert shown, analytics sent, level ended, ...): every
// layer reports what a player or a tester would notice here, and the headless driver prints each as one JSON
// line. Nothing in the game reads them back; with no listener an event costs one check.
#pragma once

#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

class EventStream {
 public:
  using Fields = nlohmann::ordered_json;
  // Reports event `kind` ("sound", "page_shown", ...) with its fields (an object; may be empty).
  static void Emit(std::string_view kind, Fields fields = Fields::object());
  // True when someone listens; lets callers skip building fields.
  static bool Active();
  // Main thread only. Returns an id for RemoveListener.
  static int AddListener(std::function<void(std::string_view kind, const Fields& fields)> listener);
  static void RemoveListener(int id);
};

}  // namespace platform
