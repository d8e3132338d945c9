// The service layer's logger. Logging is off: L and E take the composed text and drop it, so the service code
// reads as if it logged while nothing reaches a screen or a file (secrets included). The one line that must be
// seen, the failed dependency check, goes to the engine's error log instead.
#pragma once

#include <string_view>

namespace Max::utils {

class Log {
 public:
  // The one logger of the process, made on first use.
  static Log& instance();

  // Information. Discarded.
  void L(std::string_view text);
  // Information in parts (texts and numbers), discarded without composing them: the advert callbacks, which run
  // while the game is idle, log this way so that they allocate nothing.
  template <class... Parts>
  requires(sizeof...(Parts) > 1) void L(const Parts&... /*parts*/) {}
  // Errors. Discarded.
  void E(std::string_view text);
};

}  // namespace Max::utils
