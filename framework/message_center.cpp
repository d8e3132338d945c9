/*
 * Keeps one map from message type to an ordered list of subscribers, which the static methods of
 * MessageCenter all share. Adding creates a type's entry on demand, and dispatch walks a copy of
 * the list. Removal finds a subscription by its target and method, since the stored callables
 * themselves cannot be compared.
 */
#include "framework/message_center.h"

#include <utility>

#include "platform/core/process_state.h"

namespace YX {

MessageEntity::MessageEntity(std::string key, std::vector<std::any> obj) : Key(std::move(key)) {
  if (!obj.empty()) Value = std::move(obj);
}

DelMessageDelivery::DelMessageDelivery(Function function)
    : _target(nullptr),
      _method(reinterpret_cast<const void*>(function)),
      _call(function ? std::function<void(const MessageEntity*)>(function) : nullptr) {}

DelMessageDelivery::DelMessageDelivery(const void* target, const void* method,
                                       std::function<void(const MessageEntity*)> call)
    : _target(target), _method(method), _call(std::move(call)) {}

void DelMessageDelivery::operator()(const MessageEntity* entity) const {
  if (_call) _call(entity);
}

std::map<std::string, MessageCenter::Subscribers, std::less<>>& MessageCenter::Map() {
  // Built on first use, so a subscription made during static initialisation already finds a live
  // map. The reset hook beside it is registered once and empties the map without destroying it.
  static std::map<std::string, Subscribers, std::less<>> dicMessage;
  static const bool registered = platform::ProcessState::OnReset([] { dicMessage.clear(); });
  (void)registered;
  return dicMessage;
}

void MessageCenter::AddMsgListener(const std::string& messageType, DelMessageDelivery handler) {
  Map()[messageType].push_back(std::move(handler));
}

void MessageCenter::RemoveMsgListener(const std::string& messageType, const DelMessageDelivery& handler) {
  auto it = Map().find(messageType);
  if (it == Map().end()) return;
  Subscribers& subscribers = it->second;
  for (auto s = subscribers.rbegin(); s != subscribers.rend(); ++s) {
    if (*s == handler) {
      // A reverse iterator's base lies one element past it, hence the step before converting. With
      // handlers A, B, A, removing A erases index 2 and leaves A, B.
      subscribers.erase(std::next(s).base());
      return;
    }
  }
}

void MessageCenter::ClearMsgListener() {
  Map().clear();
}

void MessageCenter::DispatchMessage(std::string_view messageType, const MessageEntity* msgEntity) {
  if (messageType.empty()) return;
  auto it = Map().find(messageType);
  // A handler removed during the dispatch is still called from the copy, so a bound target must
  // stay alive until the dispatch returns.
  if (it == Map().end() || it->second.empty()) return;
  // A copy: the list as it was when the message was sent, whatever the handlers add or remove.
  const Subscribers subscribers = it->second;
  for (const DelMessageDelivery& subscriber : subscribers) subscriber(msgEntity);
}

bool MessageCenter::HasEntry(std::string_view messageType) {
  return Map().find(messageType) != Map().end();
}

int MessageCenter::SubscriberCount(std::string_view messageType) {
  auto it = Map().find(messageType);
  return it == Map().end() ? 0 : static_cast<int>(it->second.size());
}

}  // namespace YX
