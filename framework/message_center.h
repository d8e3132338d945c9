// The process-wide message registry: handlers subscribe to a message type (a string) and a dispatch of that type
// calls each of them, in the order they subscribed, with an optional payload. Main thread only.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace YX {

// A message's payload: a key and an optional array of values.
class MessageEntity {
 public:
  MessageEntity() = default;
  // Value is set only when `obj` has at least one element.
  MessageEntity(std::string key, std::vector<std::any> obj);

  std::string Key;
  std::optional<std::vector<std::any>> Value;
};

// One subscriber: a callable with an identity (target object and method), so the same subscription can be found
// again to remove it.
//   DelMessageDelivery::Bind<&TextRewriter::OnLanguage>(this)   a method of an object
//   DelMessageDelivery(&OnLanguageChanged)                       a free function
class DelMessageDelivery {
 public:
  using Function = void (*)(const MessageEntity*);

  DelMessageDelivery() = default;
  DelMessageDelivery(Function function);  // NOLINT: reads like handing over the function
  // A callable whose identity the caller names: equal when `target` and `method` are equal.
  DelMessageDelivery(const void* target, const void* method, std::function<void(const MessageEntity*)> call);

  template <auto Method, class C>
  static DelMessageDelivery Bind(C* target) {
    return DelMessageDelivery(target, &kMethodTag<Method>,
                              [target](const MessageEntity* entity) { (target->*Method)(entity); });
  }

  // Runs the subscriber; an empty one does nothing.
  void operator()(const MessageEntity* entity) const;
  explicit operator bool() const { return static_cast<bool>(_call); }
  // Same target and same method.
  bool operator==(const DelMessageDelivery& other) const {
    return _target == other._target && _method == other._method;
  }

 private:
  template <auto Method>
  static inline const char kMethodTag = 0;

  const void* _target = nullptr;
  const void* _method = nullptr;
  std::function<void(const MessageEntity*)> _call;
};

class MessageCenter {
 public:
  // Appends `handler` to the subscribers of `messageType`; adding it twice makes it run twice.
  static void AddMsgListener(const std::string& messageType, DelMessageDelivery handler);
  // Removes the last subscription equal to `handler`; the type's entry stays, possibly empty. Nothing happens when
  // the type or the handler is unknown.
  static void RemoveMsgListener(const std::string& messageType, const DelMessageDelivery& handler);
  // Removes every entry.
  static void ClearMsgListener();
  // Calls every subscriber of `messageType` synchronously, in the order of adding, with `msgEntity` (may be none).
  // An empty type calls nobody. Subscribers added or removed by a handler take effect from the next dispatch.
  static void DispatchMessage(std::string_view messageType, const MessageEntity* msgEntity);
  static void DispatchMessage(std::nullptr_t /*messageType*/, const MessageEntity* /*msgEntity*/) {}

  // Whether `messageType` has an entry (possibly with no subscriber), and how many subscribers it has.
  static bool HasEntry(std::string_view messageType);
  static int SubscriberCount(std::string_view messageType);

 private:
  using Subscribers = std::vector<DelMessageDelivery>;
  static std::map<std::string, Subscribers, std::less<>>& Map();
};

}  // namespace YX
