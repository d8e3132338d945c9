/*
 * Picks one folder path from the override, the environment or the password database, in that
 * order, then tries to create it and returns it whether or not that worked.
 */
#include "platform/store/user_data_dir.h"

#include <stdlib.h>
#include <string>
#include <system_error>
#include <unistd.h>

#include <pwd.h>

#include "platform/core/debug.h"

namespace platform {
namespace {

constexpr const char* kAppFolder = "pocket-puzzles";

std::filesystem::path HomeDir() {
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset. With no password entry either, the working directory stands in.
  if (home != nullptr && home[0] != '\0') return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
  return std::filesystem::current_path();
}

std::filesystem::path ChooseDir(const std::optional<std::filesystem::path>& dataDirOverride) {
  if (dataDirOverride && !dataDirOverride->empty()) return *dataDirOverride;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / kAppFolder;
  return HomeDir() / ".local" / "share" / kAppFolder;
}

}  // namespace

std::filesystem::path UserDataDir(const std::optional<std::filesystem::path>& dataDirOverride) {
  std::filesystem::path dir = ChooseDir(dataDirOverride);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The || keeps the error from creating the folder: is_directory, which would overwrite ec, runs
  // only when create_directories reported none.
  if (ec || !std::filesystem::is_directory(dir, ec)) {
    Debug::LogError("UserDataDir: cannot create the user data folder " + dir.string() + ": " +
                    (ec ? ec.message() : std::string("a file of that name is in the way")));
  }
  return dir;
}

}  // namespace platform
