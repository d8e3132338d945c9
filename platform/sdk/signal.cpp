#include "platform/sdk/signal.h"

namespace platform::sdk::detail {

ListenerId NextListenerId() {
  static ListenerId next = 0;  // never reset: ids stay unique across restarts of the process state
  return ++next;
}

}  // namespace platform::sdk::detail
