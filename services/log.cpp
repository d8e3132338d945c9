#include "services/log.h"

namespace Max::utils {

Log& Log::instance() {
  // Stateless, so nothing to reset across a new process.
  static Log log;
  return log;
}

void Log::L(std::string_view /*text*/) {}

void Log::E(std::string_view /*text*/) {}

}  // namespace Max::utils
