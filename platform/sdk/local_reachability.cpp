/*
 * Answers from the forced setting when there is one, otherwise by scanning the system's network
 * interfaces afresh at each call.
 */
#include "platform/sdk/local_reachability.h"

#include <sys/socket.h>

#include <ifaddrs.h>
#include <net/if.h>

namespace platform::sdk {

NetworkReachability LocalReachability::FromInterfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool found = false;
  for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
    // An interface can be listed without an address, so the pointer is tested before its family is
    // read.
    if (!i->ifa_addr || (i->ifa_flags & IFF_UP) == 0 || (i->ifa_flags & IFF_LOOPBACK) != 0) continue;
    const int family = i->ifa_addr->sa_family;
    found = family == AF_INET || family == AF_INET6;
  }
  // The loop stops through found rather than returning, so the list is freed on both outcomes.
  freeifaddrs(list);
  return found ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

NetworkReachability LocalReachability::Current() const {
  if (_forced) return *_forced ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
  return FromInterfaces();
}

}  // namespace platform::sdk
