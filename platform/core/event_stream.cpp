#include "platform/core/event_stream.h"

#include <memory>
#include <utility>
#include <vector>

namespace platform {
namespace {
struct Listener {
  int id;
  std::function<void(const EventStream::Event&)> fn;
};
using List = std::vector<Listener>;
// Replaced whole on every change, so an emit walks its own snapshot (a listener may add or remove listeners)
// without copying the list.
std::shared_ptr<const List>& Listeners() {
  static std::shared_ptr<const List> listeners = std::make_shared<const List>();
  return listeners;
}
int g_nextId = 1;

void Dispatch(const EventStream::Event& event) {
  const std::shared_ptr<const List> list = Listeners();
  for (const Listener& l : *list) l.fn(event);
}

struct BufferPool {
  std::vector<std::unique_ptr<std::string>> buffers;
  std::size_t depth = 0;
};
thread_local BufferPool t_pool;

std::string& TakeBuffer() {
  BufferPool& pool = t_pool;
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
  out.append(text, 1, text.size() - 2);
}

EventStream::Buffer::Buffer() : text(TakeBuffer()) {}
EventStream::Buffer::~Buffer() {
  --t_pool.depth;
}

void EventStream::Emit(std::string_view kind, Fields fields) {
  if (!Active()) return;
  Event event;
  event.kind = kind;
  event.object = &fields;
  Dispatch(event);
}

void EventStream::EmitMembers(std::string_view kind, std::string_view members) {
  if (!Active()) return;
  Event event;
  event.kind = kind;
  event.members = members;
  Dispatch(event);
}

bool EventStream::Active() {
  return !Listeners()->empty();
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
  auto list = std::make_shared<List>(*Listeners());
  list->push_back({g_nextId, std::move(listener)});
  Listeners() = std::move(list);
  return g_nextId++;
}

void EventStream::RemoveListener(int id) {
  auto list = std::make_shared<List>(*Listeners());
  std::erase_if(*list, [id](const Listener& l) { return l.id == id; });
  Listeners() = std::move(list);
}

}  // namespace platform
