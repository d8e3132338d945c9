/*
 * Implements the multicast float delegate and the non-template helpers behind GameMgr. Delegates
 * are values: + and - build new subscriber lists and leave both operands alone, and a call passes
 * one float through the list in order. LaunchChip takes a chip from its pool, places it and starts
 * its flight.
 */
#include "framework/game_mgr.h"

#include <algorithm>
#include <string>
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
  // Subscribers compare by target and method, not by the stored call. Taking [A] from [A, B, A]
  // leaves [A, B], since the last match goes.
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

void LaunchChip(std::string_view chipName, platform::Vec3 origin, platform::Vec3 pos, platform::Object* parent,
                std::function<void()> del, float time) {
  // When no coin flies, on this path or the wrong-type one below, `del` is not called.
  PoolBase* taken = PoolMgr::GetPoolPre(chipName, parent, true);
  if (!taken) return;  // not registered: GetPoolPre has said so
  auto* chip = dynamic_cast<CoinChipAnim*>(taken);
  if (!chip) {
    platform::Debug::LogError("PlayChipPs: the pool \"" + std::string(chipName) + "\" hands out " +
                              std::string(taken->TypeName()) +
                              ", not a coin chip (CoinChipAnim); no coin flies. Name a coin pool such as Vok_Coin");
    // Back to its queue, so the pool loses nothing; a sole entry was handed out unchanged anyway.
    if (!taken->IsSole) PoolMgr::EnqueuePoolPre(chipName, taken);
    return;
  }
  platform::Object* o = chip->GetObject();
  // Must come before Move, which reads the chip's current position as the start of the scatter.
  o->SetPosition(origin);
  o->SetLocalScale({1, 1, 1});
  chip->Move(pos, std::move(del), time);
}

}  // namespace game_mgr_detail

}  // namespace YX
