// The settings store: string keys with typed values (string, 32-bit integer, float), like a mainstream engine's
// player preferences. `Prefs` is the static front the app uses; `PrefsBackend` is the contract that the in-memory
// store (tests, default) and the SQLite store (the app, see sqlite_prefs_backend.h) implement.
// Thread rule: main thread only. Prefs binds to the thread that first uses it; a call from any other thread is
// refused (logged, default value or false) instead of racing the store.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// One stored value. The alternative is its type: a key read as another type gives the caller's default.
using PrefValue = std::variant<std::string, std::int32_t, float>;

// A place where preferences live. Every operation returns false with `error` set when the store could not do it
// (the store's own message, without the key: the caller adds that); a write that returned false changed nothing.
class PrefsBackend {
 public:
  virtual ~PrefsBackend() = default;

  // Reads `key` into `value` (left empty when the key is absent). False only when the store could not be read.
  virtual bool Read(std::string_view key, std::optional<PrefValue>& value, std::string& error) = 0;
  // Stores `value` under `key`, replacing any value of any type. When true is returned the write is durable as far
  // as the backend promises (the SQLite store: it survives a kill of the process).
  virtual bool Write(std::string_view key, const PrefValue& value, std::string& error) = 0;
  // Removes `key`; removing an absent key succeeds.
  virtual bool Erase(std::string_view key, std::string& error) = 0;
  // Removes every key.
  virtual bool EraseAll(std::string& error) = 0;
  // Makes every returned write as durable as the backend can (the SQLite store: also across a power loss).
  virtual bool Flush(std::string& error) = 0;
  // Short description for log lines ("memory", "sqlite /path/prefs.sqlite3").
  virtual std::string Describe() const = 0;
  // Every key with its value, in key order (a session recording's starting state). A backend that cannot list
  // says so.
  virtual bool List(std::vector<std::pair<std::string, PrefValue>>& out, std::string& error) {
    out.clear();
    error = Describe() + " cannot list its keys";
    return false;
  }
};

// What went wrong with the store, as the player needs to hear it.
enum class PrefsProblem {
  CannotSave,  // a write failed: the value is kept in memory and retried, but is not on disk
  CannotRead,  // a stored value could not be read (damaged on disk): the game uses its default
};

class Prefs {
 public:
  // True when `key` holds a value of any type.
  static bool HasKey(std::string_view key);
  // The string under `key`; `defaultValue` when absent, of another type, or unreadable.
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  // The integer under `key`; `defaultValue` when absent, of another type, or unreadable.
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  // The float under `key`; `defaultValue` when absent, of another type, or unreadable.
  static float GetFloat(std::string_view key, float defaultValue = 0.f);

  // Each setter replaces the value under `key` (of any type). Returns true when the value is in the store. When the
  // write failed it returns false and logs the key and the store's message; the store keeps its last good value,
  // this process reads the new one, and the write is retried by RetryPending (lost if the process ends first).
  // Keys and values are stored verbatim (any bytes).
  static bool SetString(std::string_view key, std::string_view value);
  static bool SetInt(std::string_view key, std::int32_t value);
  // A value that is not finite (NaN, infinity) is refused: logged, false, old value kept.
  static bool SetFloat(std::string_view key, float value);

  // Removes `key` (absent keys are fine). False and logged when the store failed.
  static bool DeleteKey(std::string_view key);
  // Removes every key. False and logged when the store failed.
  static bool DeleteAll();
  // Retries the pending writes, then flushes the store (every write is already committed when its setter
  // returns; this adds power-loss safety). False when something is still not on disk.
  static bool Save();

  // Writes that failed and wait for a retry, the latest value per key.
  static std::size_t PendingWrites();
  // Retries every pending write, stopping at the first that fails again. True when none is left.
  static bool RetryPending();
  // Called once per process for each kind of problem, the first time it happens (on the main thread, inside the
  // failing call; again after a new listener is set). `detail` is the store's message, for the log. Cleared by
  // ProcessState::Reset.
  static void SetProblemListener(std::function<void(PrefsProblem problem, const std::string& detail)> listener);

  // Replaces the store; nullptr means a fresh in-memory one. Binds Prefs to the calling thread. The old backend is
  // released here (its file closed when nothing else holds it).
  static void UseBackend(std::shared_ptr<PrefsBackend> backend);
  // The current store; an in-memory one is made on first use when none was set.
  static const std::shared_ptr<PrefsBackend>& Backend();
};

}  // namespace platform
