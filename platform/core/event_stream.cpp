/*
 * Hands each event to the registered listeners, one after another, on the thread that emits it.
 * Emit passes a JSON object and EmitMembers passes text; both wrap their argument in an Event and
 * call DispatchEvent, and the Event converts to the other form when a listener asks. Adding or
 * removing a listener copies the list, edits the copy and swaps it in.
 */
#include "platform/core/event_stream.h"

#include <memory>
#include <utility>
#include <vector>

namespace platform {
namespace {
struct StreamListener {
  int id;
  std::function<void(const EventStream::Event&)> fn;
};
using StreamList = std::vector<StreamListener>;
// Replaced whole on every change, so an emit walks its own snapshot (a listener may add or remove listeners)
// without copying the list.
std::shared_ptr<const StreamList>& StreamListeners() {
  static std::shared_ptr<const StreamList> listeners = std::make_shared<const StreamList>();
  return listeners;
}
int g_nextId = 1;

void DispatchEvent(const EventStream::Event& event) {
  // Holding this pointer keeps the snapshot alive when a listener changes the list: one added now
  // misses the current event, one removed now still gets it.
  const std::shared_ptr<const StreamList> list = StreamListeners();
  for (const StreamListener& l : *list) l.fn(event);
}

struct EventBufferPool {
  // Strings sit behind pointers so that a reference held by an outer Buffer stays valid when a
  // nested one makes this vector grow.
  std::vector<std::unique_ptr<std::string>> buffers;
  std::size_t depth = 0;
};
thread_local EventBufferPool t_eventBuffers;

std::string& TakeEventBuffer() {
  EventBufferPool& pool = t_eventBuffers;
  if (pool.depth == pool.buffers.size()) {
    pool.buffers.push_back(std::make_unique<std::string>());
    pool.buffers.back()->reserve(256);
  }
  std::string& text = *pool.buffers[pool.depth++];
  text.clear();
  return text;
}
}  // namespace

EventStream::Fields EventStream::Event::Object() const {
  if (object) return *object;
  std::string text;
  text.reserve(members.size() + 2);
  text += '{';
  text += members;
  text += '}';
  return Fields::parse(text);
}

void EventStream::Event::AppendMembers(std::string& out) const {
  if (!object) {
    out += members;
    return;
  }
  if (!object->is_object() || object->empty()) return;
  const std::string text = object->dump(-1, ' ', false, Fields::error_handler_t::replace);
  // Cuts off the outer braces: {"a":1} has 7 characters, so 5 are copied from index 1, giving
  // "a":1.
  out.append(text, 1, text.size() - 2);
}

EventStream::Buffer::Buffer() : text(TakeEventBuffer()) {}
EventStream::Buffer::~Buffer() {
  // Only the depth drops, so Buffers on a thread must end in the reverse order of their creation.
  --t_eventBuffers.depth;
}

void EventStream::Emit(std::string_view kind, Fields fields) {
  if (!Active()) return;
  Event event;
  event.kind = kind;
  // Points at this call's own parameter, so a listener must copy whatever it wants to keep.
  event.object = &fields;
  DispatchEvent(event);
}

void EventStream::EmitMembers(std::string_view kind, std::string_view members) {
  if (!Active()) return;
  Event event;
  event.kind = kind;
  event.members = members;
  DispatchEvent(event);
}

bool EventStream::Active() {
  return !StreamListeners()->empty();
}

int EventStream::AddListener(std::function<void(std::string_view, const Fields&)> listener) {
  return AddEventListener([listener = std::move(listener)](const Event& e) {
    if (e.object)
      listener(e.kind, *e.object);
    else
      listener(e.kind, e.Object());
  });
}

int EventStream::AddEventListener(std::function<void(const Event&)> listener) {
  auto list = std::make_shared<StreamList>(*StreamListeners());
  list->push_back({g_nextId, std::move(listener)});
  StreamListeners() = std::move(list);
  return g_nextId++;
}

void EventStream::RemoveListener(int id) {
  auto list = std::make_shared<StreamList>(*StreamListeners());
  std::erase_if(*list, [id](const StreamListener& l) { return l.id == id; });
  StreamListeners() = std::move(list);
}

}  // namespace platform
