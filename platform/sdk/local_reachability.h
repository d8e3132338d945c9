// Network reachability on a desktop: reachable through the local area network when some interface other than
// loopback is up and has an IPv4 or IPv6 address (getifaddrs), unless a setting forces it online or offline
// (the driver's {"online": bool}). It cannot tell whether the internet beyond that network answers, and never
// reports a carrier data network.
#pragma once

#include <optional>

#include "platform/sdk/reachability.h"

namespace platform::sdk {

class LocalReachability final : public Reachability {
 public:
  explicit LocalReachability(std::optional<bool> forced = std::nullopt) : _forced(forced) {}
  NetworkReachability Current() const override;
  // Forces the answer; nullopt goes back to asking the system. Main thread only.
  void Force(std::optional<bool> online) { _forced = online; }
  // What the system's interfaces say, whatever is forced.
  static NetworkReachability FromInterfaces();

 private:
  std::optional<bool> _forced;
};

}  // namespace platform::sdk
