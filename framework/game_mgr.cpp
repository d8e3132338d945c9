#include "framework/game_mgr.h"

#include <algorithm>
#include <utility>

#include "platform/core/debug.h"

namespace YX {

DelBaseDelegate::DelBaseDelegate(Function function) {
  if (function)
    _subscribers.push_back({nullptr, reinterpret_cast<const void*>(function), std::function<void(float&)>(function)});
}

DelBaseDelegate::DelBaseDelegate(const void* target, const void* method, std::function<void(float&)> call) {
  if (call) _subscribers.push_back({target, method, std::move(call)});
}

DelBaseDelegate DelBaseDelegate::operator+(const DelBaseDelegate& other) const {
  DelBaseDelegate sum = *this;
  sum._subscribers.insert(sum._subscribers.end(), other._subscribers.begin(), other._subscribers.end());
  return sum;
}

DelBaseDelegate DelBaseDelegate::operator-(const DelBaseDelegate& other) const {
  DelBaseDelegate rest = *this;
  if (other._subscribers.empty()) return rest;
  auto& list = rest._subscribers;
  const auto last = std::find_end(list.begin(), list.end(), other._subscribers.begin(), other._subscribers.end());
  if (last != list.end()) list.erase(last, last + static_cast<std::ptrdiff_t>(other._subscribers.size()));
  return rest;
}

void DelBaseDelegate::operator()(float& value) const {
  for (const Subscriber& s : _subscribers) s.call(value);
}

namespace game_mgr_detail {

void LogDistance(bool tooClose) {
  platform::Debug::Log(tooClose ? "物体太接近我了!" : "物体距离很远，目前很安全!");
}

}  // namespace game_mgr_detail

}  // namespace YX
