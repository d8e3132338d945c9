#include <cassert>
#include <vector>

#include "platform/core/ref.h"

namespace platform {
namespace {
using Slot = detail::HandleSlot;
struct Table {
  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is the null handle
  uint32_t freeHead = 0;
  std::size_t live = 0;
};
Table& T() {
  // Never destroyed: objects owned by other statics (the template cache) release their handles while the process
  // exits, after a table of ordinary static storage would already be gone.
  static auto* table = [] {
    auto* t = new Table();
    detail::g_handleSlots = {t->slots.data(), t->slots.size()};
    return t;
  }();
  return *table;
}
}  // namespace

Handle Handles::Allocate(void* target) {
  Table& t = T();
  uint32_t index;
  if (t.freeHead != 0) {
    index = t.freeHead;
    t.freeHead = t.slots[index].nextFree;
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
    detail::g_handleSlots = {t.slots.data(), t.slots.size()};
  }
  Slot& s = t.slots[index];
  s.target = target;
  s.nextFree = 0;
  ++t.live;
  return {index, s.generation};
}

void Handles::Release(Handle h) {
  Table& t = T();
  if (h.index == 0 || h.index >= t.slots.size()) return;
  Slot& s = t.slots[h.index];
  if (s.generation != h.generation || s.target == nullptr) return;
  s.target = nullptr;
  // Generation 0 is reserved for "never valid"; wrap past it.
  if (++s.generation == 0) s.generation = 1;
  s.nextFree = t.freeHead;
  t.freeHead = h.index;
  --t.live;
}

std::size_t Handles::LiveCount() {
  return T().live;
}

}  // namespace platform
