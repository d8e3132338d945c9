// The app's settings store: one SQLite database file (`prefs.sqlite3` in the user data folder) in WAL mode, one
// table of key -> typed value, one transaction per write, prepared statements kept, every key and value bound as
// a parameter. OpenPrefsStore is the entry point: it checks the file and replaces one that cannot be used.
//
// Durability and `synchronous`: each write is its own transaction, committed before the setter returns. In WAL
// mode a commit is a write(2) into the -wal file, so from that moment it is in the kernel's page cache and
// survives a kill or crash of the process at any instant, whatever `synchronous` says (tools/store-crash checks
// this 10,000 times). `synchronous` only decides what survives a crash of the OS or a power loss: FULL fsyncs the
// WAL at every commit; NORMAL fsyncs it at checkpoints only, and is still never corrupted (at worst the last
// writes roll back). Measured on the dev VM (bench/settings_write, medians of 9 repetitions, two runs):
//   SetInt NORMAL 24-36 us, FULL 145-164 us; SetString (a game record) NORMAL 23-29 us, FULL 129-171 us.
// Both meet the 1 ms budget on this machine, but FULL's cost is the disk's flush latency, which is cheap on this
// VM and 1-20 ms on many consumer disks, paid on the main thread at every write; NORMAL's is not. The default is
// NORMAL: the guarantee the game needs (a returned write outlives the process) at a cost that does not depend on
// the disk. The deferred syncing lands in checkpoints: SQLite's automatic one every 1000 WAL pages (about one
// write in a thousand; ~10 ms when writes come back to back) and Prefs::Save(), which the app calls at natural
// breaks (pause, quit) to make everything power-loss safe. `Sync::Full` is there for a caller that wants each
// write synced.
// Thread rule: one backend is used from one thread (the main thread, through Prefs).
#pragma once

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The store's file name inside the user data folder.
inline constexpr const char* kPrefsFileName = "prefs.sqlite3";

struct SqlitePrefsOptions {
  enum class Sync { Normal, Full };
  // See the header comment: Normal keeps every returned write across a process kill; Full also across power loss.
  Sync sync = Sync::Normal;
  // How long an operation waits for another program (a second copy of the game) that holds the file's lock.
  int busyTimeoutMs = 250;
};

class SqlitePrefsBackend final : public PrefsBackend {
 public:
  // Why Open failed, and whether the file itself is to blame.
  struct OpenFailure {
    std::string message;     // SQLite's message, or the check that failed
    bool fileIsBad = false;  // not a database, damaged, or not a settings store: moving it aside is the cure
  };

  // Opens (creating if missing) the store at `file` and checks it (PRAGMA quick_check, schema). Returns nullptr
  // and fills `failure` when it cannot be used; a file that is merely locked or unreachable is not "bad".
  // The file must exist (OpenPrefsStore makes new stores whole, see there); one shorter than a database page is
  // bad. A version-1 store (no checksums) is given its checksums in place.
  static std::unique_ptr<SqlitePrefsBackend> Open(const std::filesystem::path& file, const SqlitePrefsOptions& options,
                                                  OpenFailure& failure);
  ~SqlitePrefsBackend() override;
  SqlitePrefsBackend(const SqlitePrefsBackend&) = delete;
  SqlitePrefsBackend& operator=(const SqlitePrefsBackend&) = delete;

  bool Read(std::string_view key, std::optional<PrefValue>& value, std::string& error) override;
  bool Write(std::string_view key, const PrefValue& value, std::string& error) override;
  bool Erase(std::string_view key, std::string& error) override;
  bool EraseAll(std::string& error) override;
  // Runs a WAL checkpoint: the WAL and the database file are synced, so every returned write survives power loss.
  bool Flush(std::string& error) override;
  std::string Describe() const override { return "sqlite " + _file.string(); }
  bool List(std::vector<std::pair<std::string, PrefValue>>& out, std::string& error) override;

  const std::filesystem::path& File() const { return _file; }

 private:
  SqlitePrefsBackend(std::filesystem::path file, sqlite3* db);
  int Prepare(std::string& error);  // an SQLite result code
  std::string Error(int rc) const;

  std::filesystem::path _file;
  sqlite3* _db = nullptr;
  sqlite3_stmt* _select = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _delete = nullptr;
  sqlite3_stmt* _deleteAll = nullptr;
};

struct PrefsStoreOpenResult {
  // Never null: the SQLite store, or an in-memory one when no file could be used at all.
  std::shared_ptr<PrefsBackend> backend;
  // Empty when the store opened as it was; otherwise one line for the player, to be shown once on screen.
  std::string notice;
  // Where a bad store file was moved; empty when nothing was moved.
  std::filesystem::path movedTo;
  // False when `backend` is the in-memory fallback (nothing will outlive the process).
  bool persistent = false;
  // What `notice` says, for a front end that words it in the player's language.
  enum class Notice { None, MovedAside, MemoryOnly };
  Notice kind = Notice::None;
};

// Opens `dir`/prefs.sqlite3. A new store is built under a temporary name and renamed into place once complete, so
// a kill while it is made leaves no half-made store under the real name. A file that is not a database, fails
// quick_check or has a foreign schema is moved to `prefs.sqlite3.broken-YYYYMMDD-HHMMSS` (plus `-N` when taken; its
// -wal goes along, its -shm is removed) and a fresh store is made; a file that is only locked (another copy of the
// game) or unreachable is left alone and the in-memory store is used for this session. Any notice is also logged as an
// error. Main thread.
PrefsStoreOpenResult OpenPrefsStore(const std::filesystem::path& dir, const SqlitePrefsOptions& options = {});

// The first free name `file`.broken-YYYYMMDD-HHMMSS[-N] for local time `when` (N from 2). Used by OpenPrefsStore.
// Empty, with `error` set, when the folder cannot be checked or every one of kMaxBrokenNames names is taken.
inline constexpr int kMaxBrokenNames = 1000;
std::filesystem::path BrokenStoreName(const std::filesystem::path& file, const std::tm& when,
                                      std::string* error = nullptr);

}  // namespace platform
