// Handles: the only way one object or component keeps hold of another. A handle is a slot index plus the slot's
// generation; when the target is destroyed the slot's generation moves on, so every handle to it reads as null and
// no stale handle can reach a later object that reuses the slot. Index 0 is never used, so a zero handle is null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace platform {

class Object;
class Component;

struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool operator==(const Handle&) const = default;
};

namespace detail {
struct HandleSlot {
  void* target = nullptr;
  uint32_t generation = 1;
  uint32_t nextFree = 0;
};
// Where the slot table's slots are now, for the inline Resolve (kept current as the table grows).
struct HandleSlots {
  const HandleSlot* data = nullptr;
  std::size_t count = 0;
};
inline HandleSlots g_handleSlots;
}  // namespace detail

// The process-wide slot table. Main thread only.
class Handles {
 public:
  static Handle Allocate(void* target);
  static void Release(Handle h);
  // The live target of `h`, or nullptr when `h` is null or its target is gone.
  static void* Resolve(Handle h) {
    const detail::HandleSlots& t = detail::g_handleSlots;
    if (h.index == 0 || h.index >= t.count) return nullptr;
    const detail::HandleSlot& s = t.data[h.index];
    return s.generation == h.generation ? s.target : nullptr;
  }
  static std::size_t LiveCount();
};

template <class T>
class Ref {
  // T may still be incomplete here (a component holding a Ref to its own class); checked in Get.
  using Base = std::conditional_t<std::is_same_v<T, Object>, Object, Component>;

 public:
  constexpr Ref() = default;
  constexpr Ref(std::nullptr_t) {}  // NOLINT: reads like assigning null to a pointer
  Ref(T* target);                   // NOLINT: implicit, as handing a pointer to a field
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other) : _handle(other.GetHandle()) {}  // NOLINT: upcast

  // The target, or nullptr once it has been destroyed.
  T* Get() const {
    static_assert(std::is_same_v<T, Object> || std::is_base_of_v<Component, T>,
                  "Ref<T> holds an Object or a Component class");
    return static_cast<T*>(static_cast<Base*>(Handles::Resolve(_handle)));
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return _handle == o._handle; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  Handle GetHandle() const { return _handle; }
  static Ref FromHandle(Handle h) {
    Ref r;
    r._handle = h;
    return r;
  }

 private:
  Handle _handle;
};

}  // namespace platform
