// Network reachability as the engine reports it: not reachable, through a carrier's data network, or through a
// local area network. Implementations: LocalReachability (the system's interfaces, or a forced setting),
// ScriptedReachability.
#pragma once

namespace platform::sdk {

enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

class Reachability {
 public:
  virtual ~Reachability() = default;
  // The current state, asked anew on every call. Main thread only.
  virtual NetworkReachability Current() const = 0;
  bool IsReachable() const { return Current() != NetworkReachability::NotReachable; }
};

}  // namespace platform::sdk
