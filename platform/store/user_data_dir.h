// The user data folder: where the settings store and the local services' logs live. Follows the XDG base
// directory rule so the game behaves like any other desktop program; `--data-dir` overrides it.
#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// The folder for this player's data, created (with its parents) if missing:
//   `dataDirOverride` when given and not empty (the `--data-dir` option), else
//   `$XDG_DATA_HOME/pocket-puzzles/` when XDG_DATA_HOME is an absolute path (the XDG rule ignores relative ones),
//   else `$HOME/.local/share/pocket-puzzles/` (the home folder from the password database when HOME is unset).
// A folder that cannot be created is logged and still returned: opening the store there then fails and falls back
// (see OpenPrefsStore). Reads the environment; call from the main thread.
std::filesystem::path UserDataDir(const std::optional<std::filesystem::path>& dataDirOverride = std::nullopt);

}  // namespace platform
