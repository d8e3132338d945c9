// PodVector: a growable array of plain data (vertices, indices) that is refilled every frame. Growing by n
// leaves the new elements unset for the caller to write, clearing keeps the memory, and an append that fits is a
// compare and an add. Only for trivially copyable types; the interface is the subset of std::vector it needs.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace platform {

template <class T>
class PodVector {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "PodVector holds plain data only");
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

 public:
  PodVector() = default;
  PodVector(const PodVector& o) { Append(o.data(), o.size()); }
  PodVector(PodVector&& o) noexcept
      : _data(std::exchange(o._data, nullptr)),
        _size(std::exchange(o._size, 0)),
        _capacity(std::exchange(o._capacity, 0)) {}
  PodVector& operator=(const PodVector& o) {
    if (this != &o) {
      _size = 0;
      Append(o.data(), o.size());
    }
    return *this;
  }
  PodVector& operator=(PodVector&& o) noexcept {
    PodVector moved(std::move(o));
    std::swap(_data, moved._data);
    std::swap(_size, moved._size);
    std::swap(_capacity, moved._capacity);
    return *this;
  }
  ~PodVector() { ::operator delete(_data); }

  std::size_t size() const { return _size; }
  std::size_t capacity() const { return _capacity; }
  bool empty() const { return _size == 0; }
  T* data() { return _data; }
  const T* data() const { return _data; }
  T* begin() { return _data; }
  T* end() { return _data + _size; }
  const T* begin() const { return _data; }
  const T* end() const { return _data + _size; }
  T& operator[](std::size_t i) { return _data[i]; }
  const T& operator[](std::size_t i) const { return _data[i]; }
  T& front() { return _data[0]; }
  const T& front() const { return _data[0]; }
  T& back() { return _data[_size - 1]; }
  const T& back() const { return _data[_size - 1]; }

  void clear() { _size = 0; }
  void reserve(std::size_t n) {
    if (n > _capacity) Reallocate(n);
  }
  // Grows with the new elements unset, or shrinks.
  void resize(std::size_t n) {
    if (n > _capacity) [[unlikely]]
      Reallocate(std::max(n, _capacity * 2));
    _size = n;
  }
  // Adds `n` unset elements and returns the first of them (valid until the next growth).
  T* Grow(std::size_t n) {
    if (_size + n > _capacity) [[unlikely]]
      Reallocate(std::max(_size + n, _capacity * 2));
    T* out = _data + _size;
    _size += n;
    return out;
  }
  void push_back(const T& v) {
    const T copy = v;  // `v` may live in this buffer
    *Grow(1) = copy;
  }
  void Append(const T* first, std::size_t n) {
    if (n == 0) return;
    if (_size + n > _capacity) {
      // `first` may point into this buffer: copy from the old block before it goes.
      const std::size_t capacity = std::max(_size + n, _capacity * 2);
      T* grown = static_cast<T*>(::operator new(capacity * sizeof(T)));
      if (_size) std::memcpy(grown, _data, _size * sizeof(T));
      std::memcpy(grown + _size, first, n * sizeof(T));
      ::operator delete(_data);
      _data = grown;
      _capacity = capacity;
      _size += n;
      return;
    }
    std::memmove(_data + _size, first, n * sizeof(T));
    _size += n;
  }

 private:
  void Reallocate(std::size_t capacity) {
    T* grown = static_cast<T*>(::operator new(capacity * sizeof(T)));
    if (_size) std::memcpy(grown, _data, _size * sizeof(T));
    ::operator delete(_data);
    _data = grown;
    _capacity = capacity;
  }

  T* _data = nullptr;
  std::size_t _size = 0;
  std::size_t _capacity = 0;
};

}  // namespace platform
