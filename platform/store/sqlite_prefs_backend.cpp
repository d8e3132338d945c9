#include "platform/store/sqlite_prefs_backend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <system_error>
#include <utility>

#include <sqlite3.h>

#include "platform/core/clock.h"
#include "platform/core/debug.h"
#include "platform/store/memory_prefs_backend.h"

namespace platform {
namespace {

// "PPz1": marks the file as a Pocket Puzzles settings store, so a foreign database is not taken for one.
constexpr std::int32_t kApplicationId = 0x50507A31;
// 1: key, value. 2: a checksum beside each value (a version-1 store is migrated in place when opened).
constexpr int kSchemaVersion = 2;

// A value column without a declared type keeps each value's storage class (INTEGER, REAL, TEXT) as bound, which
// is the value's type; WITHOUT ROWID because the key is the only index the table needs. `sum` is ValueSum of the
// row, so a byte changed on disk inside a value (which the page checks cannot see) is caught when it is read.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL, sum INTEGER NOT NULL) "
    "WITHOUT ROWID";

// The smallest file SQLite writes for a database (one page of the smallest size). Anything shorter that sits
// under the store's name was cut short: a store is only ever put there complete (see CreateFresh).
constexpr std::uintmax_t kSmallestDatabase = 512;

// CRC-32 (the zlib polynomial): every single-bit and short burst error changes it.
std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size) {
  static const auto kTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
    return table;
  }();
  const auto* bytes = static_cast<const unsigned char*>(data);
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = kTable[(crc ^ bytes[i]) & 0xff] ^ (crc >> 8);
  return ~crc;
}

// The checksum of one row: its key, the value's storage class and the value's bytes, each length-prefixed.
std::int64_t ValueSum(std::string_view key, int storageClass, const void* bytes, std::size_t size) {
  std::uint32_t crc = 0;
  const std::uint64_t keySize = key.size();
  crc = Crc32(crc, &keySize, sizeof keySize);
  crc = Crc32(crc, key.data(), key.size());
  const unsigned char kind = static_cast<unsigned char>(storageClass);
  crc = Crc32(crc, &kind, 1);
  crc = Crc32(crc, bytes, size);
  return crc;
}

std::int64_t IntSum(std::string_view key, std::int64_t number) {
  return ValueSum(key, SQLITE_INTEGER, &number, sizeof number);
}
std::int64_t RealSum(std::string_view key, double number) {
  return ValueSum(key, SQLITE_FLOAT, &number, sizeof number);
}
std::int64_t TextSum(std::string_view key, std::string_view text) {
  return ValueSum(key, SQLITE_TEXT, text.data(), text.size());
}

// The checksum of the value in column `column` of a row, as it reads back.
std::int64_t ColumnSum(std::string_view key, sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
      return IntSum(key, sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
      return RealSum(key, sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      return TextSum(key, std::string_view(text != nullptr ? text : "",
                                           static_cast<std::size_t>(sqlite3_column_bytes(statement, column))));
    }
    default:
      return -1;  // never a CRC-32, so a NULL or BLOB value never passes
  }
}

// std::string_view::data() may be null for an empty view, and SQLite binds a null pointer as SQL NULL.
const char* TextPointer(std::string_view text) {
  return text.data() != nullptr ? text.data() : "";
}

// SQLite's default length limit (SQLITE_MAX_LENGTH); also keeps the int length passed to bind in range.
constexpr std::size_t kMaxTextBytes = 1'000'000'000;

bool TooLong(std::string_view text, std::string& error) {
  if (text.size() <= kMaxTextBytes) return false;
  error = "text of " + std::to_string(text.size()) + " bytes is over the store's limit of 1e9";
  return true;
}

// Leaves a kept statement ready for its next use, and drops the bindings (they point into the caller's strings).
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : _statement(statement) {}
  ~StatementUse() {
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* _statement;
};

std::string Message(sqlite3* db, int rc) {
  std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " (SQLite code " + std::to_string(rc) + ")";
}

// The file itself is at fault (so replacing it is the fix), as opposed to a lock, a full disk or an I/O error.
bool FileIsBad(int rc, const std::filesystem::path& file) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return true;
    case SQLITE_CANTOPEN: {
      std::error_code ec;
      return std::filesystem::exists(file, ec);
    }
    default:
      return false;
  }
}

// Runs `sql` and gives the first column of its first row as text ("" when it returns no row).
int QueryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(statement);
  out.clear();
  if (rc == SQLITE_ROW) {
    if (const unsigned char* text = sqlite3_column_text(statement, 0); text != nullptr) {
      out.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    }
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    rc = SQLITE_OK;
  }
  sqlite3_finalize(statement);
  return rc;
}

std::string Timestamp(const std::tm& when) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", when.tm_year + 1900, when.tm_mon + 1, when.tm_mday,
                when.tm_hour, when.tm_min, when.tm_sec);
  return buf;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path out = file;
  out += suffix;
  return out;
}

// Whether something is at `path`. A check that fails (no permission to search the folder, a name too long) is
// neither: it is reported, never taken for "taken" or "free".
enum class PathState { Absent, Present, Unknown };
PathState Probe(const std::filesystem::path& path, std::string* error = nullptr) {
  std::error_code ec;
  const auto type = std::filesystem::symlink_status(path, ec).type();
  if (type == std::filesystem::file_type::not_found) return PathState::Absent;
  if (type == std::filesystem::file_type::none || type == std::filesystem::file_type::unknown) {
    if (error != nullptr) *error = "cannot check " + path.string() + ": " + (ec ? ec.message() : "unknown type");
    return PathState::Unknown;
  }
  return PathState::Present;
}

bool Exists(const std::filesystem::path& path) {
  return Probe(path) == PathState::Present;
}

// Moves the bad file and its WAL aside and removes the shared-memory index, so the fresh store starts alone (a
// left-over WAL would otherwise be replayed onto it). Returns the new name, or empty with `error` set.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& error) {
  // The app's wall clock, so a test or a replay that sets the clock names the moved file predictably.
  const DateTime now = Clock::Now();
  std::tm local{};
  local.tm_year = now.Year() - 1900;
  local.tm_mon = now.Month() - 1;
  local.tm_mday = now.Day();
  local.tm_hour = now.Hour();
  local.tm_min = now.Minute();
  local.tm_sec = now.Second();
  std::filesystem::path target = BrokenStoreName(file, local, &error);
  if (target.empty()) return {};
  std::error_code ec;
  std::filesystem::rename(file, target, ec);
  if (ec) {
    error = "cannot move " + file.string() + " to " + target.string() + ": " + ec.message();
    return {};
  }
  for (const char* companion : {"-wal", "-journal"}) {
    std::filesystem::path from = WithSuffix(file, companion);
    if (Exists(from)) {
      std::filesystem::rename(from, WithSuffix(target, companion), ec);
      if (ec) std::filesystem::remove(from, ec);
    }
  }
  std::filesystem::remove(WithSuffix(file, "-shm"), ec);
  return target;
}

PrefsStoreOpenResult MemoryFallback(const std::string& reason) {
  PrefsStoreOpenResult result;
  result.backend = std::make_shared<MemoryPrefsBackend>();
  result.kind = PrefsStoreOpenResult::Notice::MemoryOnly;
  result.notice =
      "Your settings could not be opened, so changes you make now will not be kept after you close the game.";
  Debug::LogError(result.notice + " (" + reason + ")");
  return result;
}

// True when `wal` starts like an SQLite WAL and is long enough to hold a frame of the smallest page size.
bool HoldsWalFrames(const std::filesystem::path& wal) {
  std::error_code ec;
  constexpr std::uintmax_t kHeader = 32, kFrameHeader = 24;
  if (std::filesystem::file_size(wal, ec) < kHeader + kFrameHeader + kSmallestDatabase || ec) return false;
  std::FILE* in = std::fopen(wal.c_str(), "rb");
  if (in == nullptr) return false;
  unsigned char magic[4] = {};
  const bool read = std::fread(magic, 1, sizeof magic, in) == sizeof magic;
  std::fclose(in);
  return read && magic[0] == 0x37 && magic[1] == 0x7f && magic[2] == 0x06 && (magic[3] & 0xfe) == 0x82;
}

// Gives a version-1 store (key, value) its checksum column, in one transaction: every value it holds is kept.
int AddSums(sqlite3* db, std::string& error) {
  auto run = [&](const char* sql) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) error = std::string("migrating the store (") + sql + "): " + Message(db, rc);
    return rc;
  };
  if (int rc = run("BEGIN IMMEDIATE"); rc != SQLITE_OK) return rc;
  int rc = run("ALTER TABLE prefs ADD COLUMN sum INTEGER NOT NULL DEFAULT -1");
  sqlite3_stmt* rows = nullptr;
  sqlite3_stmt* update = nullptr;
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &rows, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "UPDATE prefs SET sum = ?2 WHERE key = ?1", -1, &update, nullptr);
  while (rc == SQLITE_OK) {
    const int step = sqlite3_step(rows);
    if (step == SQLITE_DONE) break;
    if (step != SQLITE_ROW) {
      rc = step;
      break;
    }
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
    const std::string key(keyText != nullptr ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(rows, 0)));
    sqlite3_bind_text(update, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int64(update, 2, ColumnSum(key, rows, 1));
    if (const int done = sqlite3_step(update); done != SQLITE_DONE) rc = done;
    sqlite3_reset(update);
  }
  if (rc != SQLITE_OK && error.empty()) error = "migrating the store: " + Message(db, rc);
  sqlite3_finalize(rows);
  sqlite3_finalize(update);
  if (rc != SQLITE_OK) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
  }
  return run("COMMIT");
}

// Builds a new, empty store under a temporary name and renames it into place once it is whole. A run killed
// half-way leaves only the temporary file, which the next run removes.
bool CreateFresh(const std::filesystem::path& file, std::string& error) {
  const std::filesystem::path temp = WithSuffix(file, ".new");
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(WithSuffix(temp, suffix), ec);
  {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    const std::string setup = std::string("PRAGMA journal_mode=WAL; ") + kCreateTable +
                              "; PRAGMA application_id=" + std::to_string(kApplicationId) +
                              "; PRAGMA user_version=" + std::to_string(kSchemaVersion);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) error = "cannot make a new store at " + temp.string() + ": " + Message(db, rc);
    // Closing the only connection checkpoints the WAL into the file and removes it.
    if (rc == SQLITE_OK && (rc = sqlite3_close(db)) != SQLITE_OK) {
      error = "cannot close the new store " + temp.string() + ": " + Message(db, rc);
    }
    if (rc != SQLITE_OK) {
      sqlite3_close_v2(db);
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    error = "cannot put the new store in place (" + temp.string() + " -> " + file.string() + "): " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace

// [SECTION] Opening

SqlitePrefsBackend::SqlitePrefsBackend(std::filesystem::path file, sqlite3* db) : _file(std::move(file)), _db(db) {}

SqlitePrefsBackend::~SqlitePrefsBackend() {
  for (sqlite3_stmt* statement : {_select, _upsert, _delete, _deleteAll}) sqlite3_finalize(statement);
  // The last connection to close checkpoints the WAL into the database and deletes it.
  sqlite3_close_v2(_db);
}

std::unique_ptr<SqlitePrefsBackend> SqlitePrefsBackend::Open(const std::filesystem::path& file,
                                                             const SqlitePrefsOptions& options, OpenFailure& failure) {
  failure = {};
  std::error_code ec;
  const auto type = std::filesystem::status(file, ec).type();
  if (type == std::filesystem::file_type::none || type == std::filesystem::file_type::unknown) {
    // Not the file's fault: the folder cannot be searched, or a part of the path is too long.
    failure.message = "cannot check " + file.string() + ": " + (ec ? ec.message() : "unknown file type");
    return nullptr;
  }
  if (type == std::filesystem::file_type::not_found) {
    failure.message = file.string() + " does not exist";
    return nullptr;
  }
  if (type != std::filesystem::file_type::regular) {
    failure.message = file.string() + " is not a regular file";
    failure.fileIsBad = true;
    return nullptr;
  }
  if (const auto size = std::filesystem::file_size(file, ec); !ec && size < kSmallestDatabase) {
    // A store made in place by an older version and killed before its first checkpoint lives in its WAL, which
    // SQLite replays; anything else this short is a cut store.
    if (!HoldsWalFrames(WithSuffix(file, "-wal"))) {
      failure.message = file.string() + " is " + std::to_string(size) + " bytes long, shorter than any store";
      failure.fileIsBad = true;
      return nullptr;
    }
  }

  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    failure.message = Message(db, rc);
    failure.fileIsBad = FileIsBad(rc, file);
    sqlite3_close_v2(db);
    return nullptr;
  }
  // The backend owns the connection from here, so every early return closes it.
  std::unique_ptr<SqlitePrefsBackend> backend(new SqlitePrefsBackend(file, db));
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, options.busyTimeoutMs);
  // Until the file has passed the checks, closing must not checkpoint a WAL into it: a rejected file and its WAL
  // are moved aside as they were found.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  auto fail = [&](int code, std::string message, bool bad) {
    failure.message = std::move(message);
    failure.fileIsBad = bad || FileIsBad(code, file);
    return nullptr;
  };

  // Everything up to the schema check only reads, so a file that turns out to be bad is moved aside untouched.
  // The first statement reads the header: a file that is not a database fails here with SQLITE_NOTADB.
  std::string text;
  if (rc = QueryText(db, "PRAGMA quick_check", text); rc != SQLITE_OK) return fail(rc, Message(db, rc), false);
  if (text != "ok") {
    std::replace(text.begin(), text.end(), '\n', ' ');  // its report spans lines; a log entry does not
    return fail(SQLITE_OK, "PRAGMA quick_check: " + text.substr(0, 200), true);
  }

  if (rc = QueryText(db, "PRAGMA application_id", text); rc != SQLITE_OK) return fail(rc, Message(db, rc), false);
  const std::int32_t applicationId = text.empty() ? 0 : static_cast<std::int32_t>(std::stoll(text));
  if (applicationId != 0 && applicationId != kApplicationId) {
    return fail(SQLITE_OK, "not a settings store (application_id " + text + ")", true);
  }
  if (rc = QueryText(db, "SELECT group_concat(name, ',') FROM pragma_table_info('prefs')", text); rc != SQLITE_OK) {
    return fail(rc, Message(db, rc), false);
  }
  if (text.empty()) {
    std::string tables;
    if (rc = QueryText(db, "SELECT count(*) FROM sqlite_schema", tables); rc != SQLITE_OK) {
      return fail(rc, Message(db, rc), false);
    }
    if (applicationId == 0 && tables != "0") return fail(SQLITE_OK, "not a settings store (other tables)", true);
  } else if (text != "key,value" && text != "key,value,sum") {
    return fail(SQLITE_OK, "not a settings store (prefs columns: " + text + ")", true);
  }
  const bool needsSums = text == "key,value";

  if (rc = QueryText(db, "PRAGMA journal_mode=WAL", text); rc != SQLITE_OK) return fail(rc, Message(db, rc), false);
  if (text != "wal") Debug::LogWarning("Prefs store " + file.string() + ": WAL mode unavailable, journal is " + text);
  const char* sync =
      options.sync == SqlitePrefsOptions::Sync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
  if (rc = sqlite3_exec(db, sync, nullptr, nullptr, nullptr); rc != SQLITE_OK) return fail(rc, Message(db, rc), false);
  if (rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
    return fail(rc, Message(db, rc), false);
  }
  if (needsSums) {
    if (std::string error; (rc = AddSums(db, error)) != SQLITE_OK) return fail(rc, error, false);
  }
  if (applicationId == 0 || needsSums) {
    const std::string mark = "PRAGMA application_id=" + std::to_string(kApplicationId) +
                             "; PRAGMA user_version=" + std::to_string(kSchemaVersion);
    if (rc = sqlite3_exec(db, mark.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK) {
      return fail(rc, Message(db, rc), false);
    }
  }
  if (std::string error; (rc = backend->Prepare(error)) != SQLITE_OK) return fail(rc, error, false);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return backend;
}

int SqlitePrefsBackend::Prepare(std::string& error) {
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&_select, "SELECT value, sum FROM prefs WHERE key = ?1"},
      {&_upsert, "INSERT OR REPLACE INTO prefs (key, value, sum) VALUES (?1, ?2, ?3)"},
      {&_delete, "DELETE FROM prefs WHERE key = ?1"},
      {&_deleteAll, "DELETE FROM prefs"},
  };
  for (const auto& [statement, sql] : statements) {
    if (int rc = sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr); rc != SQLITE_OK) {
      error = "cannot prepare \"" + std::string(sql) + "\": " + Message(_db, rc);
      return rc;
    }
  }
  return SQLITE_OK;
}

std::string SqlitePrefsBackend::Error(int rc) const {
  return Message(_db, rc);
}

// [SECTION] Operations

bool SqlitePrefsBackend::List(std::vector<std::pair<std::string, PrefValue>>& out, std::string& error) {
  out.clear();
  sqlite3_stmt* keys = nullptr;
  if (int rc = sqlite3_prepare_v2(_db, "SELECT key FROM prefs ORDER BY key", -1, &keys, nullptr); rc != SQLITE_OK) {
    error = Error(rc);
    return false;
  }
  std::vector<std::string> names;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(keys)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(keys, 0));
    names.emplace_back(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(keys, 0)));
  }
  sqlite3_finalize(keys);
  if (rc != SQLITE_DONE) {
    error = Error(rc);
    return false;
  }
  // Each value read as Read reads it, so a listed value has the type the game would see.
  for (const std::string& name : names) {
    std::optional<PrefValue> value;
    if (!Read(name, value, error)) return false;
    if (value) out.emplace_back(name, std::move(*value));
  }
  return true;
}

bool SqlitePrefsBackend::Read(std::string_view key, std::optional<PrefValue>& value, std::string& error) {
  value.reset();
  if (TooLong(key, error)) return false;
  StatementUse use(_select);
  sqlite3_bind_text(_select, 1, TextPointer(key), static_cast<int>(key.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(_select);
  if (rc == SQLITE_DONE) return true;
  if (rc != SQLITE_ROW) {
    error = Error(rc);
    return false;
  }
  if (sqlite3_column_type(_select, 1) != SQLITE_INTEGER ||
      sqlite3_column_int64(_select, 1) != ColumnSum(key, _select, 0)) {
    error =
        "the stored value does not match its checksum (damaged on disk); it reads as absent until it is written "
        "again";
    return false;
  }
  switch (sqlite3_column_type(_select, 0)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 number = sqlite3_column_int64(_select, 0);
      if (number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max()) {
        value = static_cast<std::int32_t>(number);
      }
      break;
    }
    case SQLITE_FLOAT: {
      // Every REAL this store writes came from a float, so the conversion back is exact.
      const double number = sqlite3_column_double(_select, 0);
      if (std::isfinite(number) && std::fabs(number) <= std::numeric_limits<float>::max()) {
        value = static_cast<float>(number);
      }
      break;
    }
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_select, 0));
      const int size = sqlite3_column_bytes(_select, 0);
      value = PrefValue(std::in_place_type<std::string>, text != nullptr ? text : "", static_cast<std::size_t>(size));
      break;
    }
    default:
      break;  // NULL or BLOB: never written by this store; reads as absent.
  }
  return true;
}

bool SqlitePrefsBackend::Write(std::string_view key, const PrefValue& value, std::string& error) {
  if (TooLong(key, error)) return false;
  if (const auto* text = std::get_if<std::string>(&value); text != nullptr && TooLong(*text, error)) return false;
  StatementUse use(_upsert);
  sqlite3_bind_text(_upsert, 1, TextPointer(key), static_cast<int>(key.size()), SQLITE_STATIC);
  if (const auto* text = std::get_if<std::string>(&value)) {
    sqlite3_bind_text(_upsert, 2, text->c_str(), static_cast<int>(text->size()), SQLITE_STATIC);
    sqlite3_bind_int64(_upsert, 3, TextSum(key, *text));
  } else if (const auto* number = std::get_if<std::int32_t>(&value)) {
    sqlite3_bind_int(_upsert, 2, *number);
    sqlite3_bind_int64(_upsert, 3, IntSum(key, *number));
  } else {
    const double real = static_cast<double>(std::get<float>(value));
    sqlite3_bind_double(_upsert, 2, real);
    sqlite3_bind_int64(_upsert, 3, RealSum(key, real));
  }
  // One statement in autocommit mode: its own transaction, committed before step returns.
  if (int rc = sqlite3_step(_upsert); rc != SQLITE_DONE) {
    error = Error(rc);
    return false;
  }
  return true;
}

bool SqlitePrefsBackend::Erase(std::string_view key, std::string& error) {
  if (TooLong(key, error)) return false;
  StatementUse use(_delete);
  sqlite3_bind_text(_delete, 1, TextPointer(key), static_cast<int>(key.size()), SQLITE_STATIC);
  if (int rc = sqlite3_step(_delete); rc != SQLITE_DONE) {
    error = Error(rc);
    return false;
  }
  return true;
}

bool SqlitePrefsBackend::EraseAll(std::string& error) {
  StatementUse use(_deleteAll);
  if (int rc = sqlite3_step(_deleteAll); rc != SQLITE_DONE) {
    error = Error(rc);
    return false;
  }
  return true;
}

bool SqlitePrefsBackend::Flush(std::string& error) {
  int walFrames = 0;
  int checkpointed = 0;
  if (int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &walFrames, &checkpointed);
      rc != SQLITE_OK) {
    error = Error(rc);
    return false;
  }
  return true;
}

// [SECTION] The store in the user data folder

std::filesystem::path BrokenStoreName(const std::filesystem::path& file, const std::tm& when, std::string* error) {
  const std::filesystem::path base = WithSuffix(file, ".broken-" + Timestamp(when));
  std::filesystem::path candidate = base;
  for (int counter = 2; counter <= kMaxBrokenNames + 1; ++counter) {
    std::string why;
    const PathState itself = Probe(candidate, &why);
    const PathState wal = itself == PathState::Unknown ? itself : Probe(WithSuffix(candidate, "-wal"), &why);
    if (itself == PathState::Unknown || wal == PathState::Unknown) {
      if (error != nullptr) *error = why;
      return {};
    }
    if (itself == PathState::Absent && wal == PathState::Absent) return candidate;
    candidate = WithSuffix(base, "-" + std::to_string(counter));
  }
  if (error != nullptr) {
    *error = "no free name for the damaged store: " + std::to_string(kMaxBrokenNames) + " names like " + base.string() +
             " are taken";
  }
  return {};
}

PrefsStoreOpenResult OpenPrefsStore(const std::filesystem::path& dir, const SqlitePrefsOptions& options) {
  const std::filesystem::path file = dir / kPrefsFileName;
  SqlitePrefsBackend::OpenFailure failure;
  std::string why;
  switch (Probe(file, &why)) {
    case PathState::Unknown:
      return MemoryFallback(why);
    case PathState::Absent:
      if (!CreateFresh(file, why)) return MemoryFallback(why);
      break;
    case PathState::Present:
      break;
  }
  if (auto backend = SqlitePrefsBackend::Open(file, options, failure)) {
    PrefsStoreOpenResult result;
    result.backend = std::move(backend);
    result.persistent = true;
    return result;
  }
  if (!failure.fileIsBad) return MemoryFallback(file.string() + ": " + failure.message);

  std::string moveError;
  std::filesystem::path movedTo = MoveAside(file, moveError);
  if (movedTo.empty()) return MemoryFallback(file.string() + ": " + failure.message + "; " + moveError);

  const std::string reason = failure.message;
  if (std::string error; !CreateFresh(file, error)) {
    return MemoryFallback(file.string() + ": " + reason + "; moved to " + movedTo.string() +
                          ", but a fresh store could not be made: " + error);
  }
  auto fresh = SqlitePrefsBackend::Open(file, options, failure);
  if (!fresh) {
    return MemoryFallback(file.string() + ": " + reason + "; moved to " + movedTo.string() +
                          ", but a fresh store could not be made: " + failure.message);
  }
  PrefsStoreOpenResult result;
  result.backend = std::move(fresh);
  result.persistent = true;
  result.movedTo = movedTo;
  result.kind = PrefsStoreOpenResult::Notice::MovedAside;
  result.notice =
      "Your settings could not be read and were reset; the old settings file was kept as " + movedTo.string() + ".";
  Debug::LogError(result.notice + " (" + file.string() + ": " + reason + ")");
  return result;
}

}  // namespace platform
