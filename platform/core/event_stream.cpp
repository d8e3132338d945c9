#include "platform/core/event_stream.h"

#include <utility>
#include <vector>

namespace platform {
namespace {
struct Listener {
  int id;
  std::function<void(std::string_view, const EventStream::Fields&)> fn;
};
std::vector<Listener>& Listeners() {
  static std::vector<Listener> listeners;
  return listeners;
}
int g_nextId = 1;
}  // namespace

void EventStream::Emit(std::string_view kind, Fields fields) {
  if (Listeners().empty()) return;
  auto copy = Listeners();  // a listener may remove itself
  for (auto& l : copy) l.fn(kind, fields);
}

bool EventStream::Active() {
  return !Listeners().empty();
}

int EventStream::AddListener(std::function<void(std::string_view, const Fields&)> listener) {
  Listeners().push_back({g_nextId, std::move(listener)});
  return g_nextId++;
}

void EventStream::RemoveListener(int id) {
  std::erase_if(Listeners(), [id](const Listener& l) { return l.id == id; });
}

}  // namespace platform
