// The settings store: typed values through Prefs on both backends, the SQLite file's life (reopen, bad files moved
// aside, locks), write failures, the thread rule and the user data folder rule.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdlib.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/core/debug.h"
#include "platform/core/process_state.h"
#include "platform/store/memory_prefs_backend.h"
#include "platform/store/prefs.h"
#include "platform/store/sqlite_prefs_backend.h"
#include "platform/store/user_data_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// [SECTION] Helpers

fs::path MakeTempDir() {
  // mkdtemp overwrites the six X characters in place and creates the folder, so it gets the
  // string's own buffer and the string holds the real name afterwards.
  std::string pattern = (fs::path(testing::TempDir()) / "store_test.XXXXXX").string();
  // ADD_FAILURE records the problem and carries on. The ASSERT macros would not compile here, as
  // they return without a value.
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
  return pattern;
}

// Returns the raw bytes, line ends untouched. A file that is missing or cannot be opened reads as
// an empty string, which the check for a leftover WAL further down makes use of.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces what the file held. The stream closes on return, so the bytes are there when the store
// opens the file next.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Finds by a part of the name, so a WAL moved aside together with its database is counted as a
// second entry.
std::vector<fs::path> BrokenFiles(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find(".broken-") != std::string::npos) found.push_back(entry.path());
  return found;
}

// prefs.sqlite3.broken-YYYYMMDD-HHMMSS, maybe followed by -N. (std::regex trips g++ 12's warnings under ASan.)
bool IsBrokenName(const std::string& name) {
  const std::string prefix = "prefs.sqlite3.broken-";
  if (name.rfind(prefix, 0) != 0) return false;
  const std::string rest = name.substr(prefix.size());
  // True if count characters from the given place are all digits. A text too short for that gives
  // false, so callers need no length check of their own.
  auto digits = [&](std::size_t from, std::size_t count) {
    if (rest.size() < from + count) return false;
    for (std::size_t i = from; i < from + count; ++i)
      if (std::isdigit(static_cast<unsigned char>(rest[i])) == 0) return false;
    return true;
  };
  // The stamp is 8 digits, a dash at index 8 and 6 digits from index 9, 15 characters in all. The
  // length is tested before rest[8] is read, as eight digits alone would also get past the first
  // check.
  if (!digits(0, 8) || rest.size() < 15 || rest[8] != '-' || !digits(9, 6)) return false;
  // Either the name ends after the stamp or a dash and at least one digit follow. With "-2" the
  // length is 17 and one digit is checked; a bare dash gives 16 and is refused.
  return rest.size() == 15 || (rest[15] == '-' && rest.size() > 16 && digits(16, rest.size() - 16));
}

// Runs SQL on the store file through a connection of its own (another program, as far as the store knows).
class RawDb {
 public:
  // sqlite3_open creates the file if it is missing, so this class also serves to make databases
  // from scratch.
  explicit RawDb(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &_db), SQLITE_OK); }
  // Closing gives up any lock the connection holds, so the scope of a RawDb decides how long it
  // stands in the store's way.
  ~RawDb() { sqlite3_close(_db); }
  // Two objects with one handle would close it twice.
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;
  // Runs all statements in the text and returns SQLite's result code. Callers whose set-up depends
  // on it must check it themselves.
  int Exec(const std::string& sql) { return sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, nullptr); }
  // Gives the first column of the first row as text. An error, an empty result and NULL all come
  // back as an empty string.
  std::string Text(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr) {
      // Copied before the statement is finalized, since the column's memory belongs to the
      // statement. Finalizing is harmless if preparing failed, because the pointer is then still
      // null.
      out = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    return out;
  }

 private:
  sqlite3* _db = nullptr;
};

// Each test starts on a fresh in-memory store and its own folder, and leaves the default behind.
class StoreTest : public testing::Test {
 protected:
  void SetUp() override {
    // A test that opens no store of its own works in memory and leaves no file behind.
    Prefs::UseBackend(std::make_shared<MemoryPrefsBackend>());
    _dir = MakeTempDir();
  }
  void TearDown() override {
    // Prefs lets go of its backend first, so that an open SQLite file is closed before its folder
    // is deleted. The error code keeps a failed clean-up from throwing.
    Prefs::UseBackend(nullptr);
    std::error_code ec;
    fs::remove_all(_dir, ec);
  }
  fs::path File() const { return _dir / kPrefsFileName; }

  // Opens the store in the test folder and makes it current; the open must be silent.
  std::shared_ptr<PrefsBackend> OpenSqlite(const SqlitePrefsOptions& options = {}) {
    auto opened = OpenPrefsStore(_dir, options);
    EXPECT_TRUE(opened.persistent);
    EXPECT_EQ(opened.notice, "");
    // Prefs shares ownership with the caller. Switching to another backend closes the file only if
    // nobody has kept the returned pointer.
    Prefs::UseBackend(opened.backend);
    return opened.backend;
  }

  fs::path _dir;
};

// [SECTION] Values on both backends

enum class BackendKind { Memory, Sqlite };

class BothBackends : public StoreTest, public testing::WithParamInterface<BackendKind> {
 protected:
  // The base set-up creates the folder and installs the memory store. Only then can the SQLite run
  // open a file in that folder and take the memory store's place.
  void SetUp() override {
    StoreTest::SetUp();
    if (GetParam() == BackendKind::Sqlite) OpenSqlite();
  }
};

struct RoundTripCase {
  const char* name;
  std::string key;
  // The type held here also picks which setter and getter the test uses.
  PrefValue value;
};

// Strings with a NUL inside, and the one of control bytes, carry an explicit length; built from
// the literal alone, "a\0b" would end after the "a". The smallest denormal and 0.0123f reveal a
// store that rounds floats or passes them through short decimal text.
const RoundTripCase kRoundTrips[] = {
    {"record json", "Vok_GameInfo", std::string(R"({"LevelNormalIndex":1,"SkinTargetCount":[0,0]})")},
    {"language", "AmendInitLanguageType", std::int32_t{7}},
    {"revenue", "Dovrin_Revenue_adTotal", 0.0123f},
    {"int min", "min", std::numeric_limits<std::int32_t>::min()},
    {"int max", "max", std::numeric_limits<std::int32_t>::max()},
    {"float max", "fmax", std::numeric_limits<float>::max()},
    {"float denormal", "fden", std::numeric_limits<float>::denorm_min()},
    {"negative float", "fneg", -2.5f},
    {"empty string", "empty", std::string()},
    {"empty key", "", std::string("value under the empty key")},
    {"unicode", "ключ-鍵-🔑", std::string("значение 値 ✓")},
    {"embedded nul", std::string("a\0b", 3), std::string("x\0y\0", 4)},
    {"control bytes", "line\nbreak\ttab", std::string("\x01\x7f\xff", 3)},
    {"long value", "long", std::string(100000, 'z')},
    {"date text", "UILevelFailedPanelSkipDateTimeOK", std::string("2026-12-23 07:31:21")},
};

// Writes and reads each value with the pair of calls for its type. The defaults passed in
// ("default", 99 and 99.f) differ from all stored values, so a failed read cannot look like a
// correct one.
TEST_P(BothBackends, EachValueReadsBackExactlyAsWritten) {
  for (const auto& c : kRoundTrips) {
    SCOPED_TRACE(c.name);
    // Shows that the key is new, so what is read later comes from this round.
    ASSERT_FALSE(Prefs::HasKey(c.key));
    if (const auto* s = std::get_if<std::string>(&c.value)) {
      ASSERT_TRUE(Prefs::SetString(c.key, *s));
      EXPECT_EQ(Prefs::GetString(c.key, "default"), *s);
    } else if (const auto* i = std::get_if<std::int32_t>(&c.value)) {
      ASSERT_TRUE(Prefs::SetInt(c.key, *i));
      EXPECT_EQ(Prefs::GetInt(c.key, 99), *i);
    } else {
      const float f = std::get<float>(c.value);
      ASSERT_TRUE(Prefs::SetFloat(c.key, f));
      EXPECT_EQ(Prefs::GetFloat(c.key, 99.f), f);
    }
    EXPECT_TRUE(Prefs::HasKey(c.key));
  }
}

// What a session recording starts from: every key, in byte order, with the value and type the game would read.
TEST_P(BothBackends, ListGivesEveryKeyInOrderWithItsType) {
  // std::map sorts strings by their bytes as unsigned values, the order the list is expected in:
  // the empty key comes first and the non-ASCII one last.
  std::map<std::string, PrefValue> expected;
  for (const auto& c : kRoundTrips) {
    std::string error;
    // Writes straight to the backend, past Prefs, because List is called there too.
    ASSERT_TRUE(Prefs::Backend()->Write(c.key, c.value, error)) << error;
    expected[c.key] = c.value;
  }
  std::vector<std::pair<std::string, PrefValue>> listed;
  std::string error;
  ASSERT_TRUE(Prefs::Backend()->List(listed, error)) << error;
  // Comparing the variants compares the type held as well as the value, so an integer listed as a
  // float would fail.
  EXPECT_EQ(listed, (std::vector<std::pair<std::string, PrefValue>>(expected.begin(), expected.end())));
}

// -0.0f == 0.0f is true, so an ordinary comparison could not see a lost sign. The default of 1 has
// no sign bit, so a missed read fails as well.
TEST_P(BothBackends, NegativeZeroKeepsItsSign) {
  ASSERT_TRUE(Prefs::SetFloat("z", -0.0f));
  EXPECT_TRUE(std::signbit(Prefs::GetFloat("z", 1.f)));
}

// No conversion takes place between types: the string "5" does not read as the integer 5, nor the
// integer 5 as 5.0. A mismatch is treated like an absent key, and the default given or implied
// comes back.
TEST_P(BothBackends, ReadingAsAnotherTypeGivesTheDefault) {
  ASSERT_TRUE(Prefs::SetInt("i", 5));
  ASSERT_TRUE(Prefs::SetFloat("f", 0.5f));
  ASSERT_TRUE(Prefs::SetString("s", "5"));
  EXPECT_EQ(Prefs::GetString("i", "d"), "d");
  EXPECT_EQ(Prefs::GetFloat("i", -1.f), -1.f);
  EXPECT_EQ(Prefs::GetInt("f", -1), -1);
  EXPECT_EQ(Prefs::GetString("f"), "");
  EXPECT_EQ(Prefs::GetInt("s", -1), -1);
  EXPECT_EQ(Prefs::GetFloat("s"), 0.f);
}

// Without a default argument the getters return an empty string, 0 and 0.f.
TEST_P(BothBackends, AbsentKeysGiveTheDefault) {
  EXPECT_FALSE(Prefs::HasKey("missing"));
  EXPECT_EQ(Prefs::GetString("missing"), "");
  EXPECT_EQ(Prefs::GetString("missing", "fallback"), "fallback");
  EXPECT_EQ(Prefs::GetInt("missing"), 0);
  EXPECT_EQ(Prefs::GetInt("missing", 42), 42);
  EXPECT_EQ(Prefs::GetFloat("missing"), 0.f);
  EXPECT_EQ(Prefs::GetFloat("missing", 1.5f), 1.5f);
}

// A key has one value, whatever its type. Storing a string over an integer therefore leaves
// nothing for GetInt to find.
TEST_P(BothBackends, ASetterReplacesAValueOfAnyType) {
  ASSERT_TRUE(Prefs::SetInt("k", 1));
  ASSERT_TRUE(Prefs::SetString("k", "now a string"));
  EXPECT_EQ(Prefs::GetInt("k", -1), -1);
  EXPECT_EQ(Prefs::GetString("k"), "now a string");
  ASSERT_TRUE(Prefs::SetFloat("k", 2.f));
  EXPECT_EQ(Prefs::GetFloat("k"), 2.f);
  EXPECT_EQ(Prefs::GetString("k", "gone"), "gone");
}

TEST_P(BothBackends, DeleteKeyAndDeleteAll) {
  ASSERT_TRUE(Prefs::SetInt("a", 1));
  ASSERT_TRUE(Prefs::SetString("b", "two"));
  ASSERT_TRUE(Prefs::SetFloat("c", 3.f));
  EXPECT_TRUE(Prefs::DeleteKey("a"));
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_EQ(Prefs::GetInt("a", -1), -1);
  EXPECT_TRUE(Prefs::HasKey("b"));
  // Deleting a key that is not there counts as success, since the wanted state is reached.
  EXPECT_TRUE(Prefs::DeleteKey("never there"));
  EXPECT_TRUE(Prefs::DeleteAll());
  EXPECT_FALSE(Prefs::HasKey("b"));
  EXPECT_FALSE(Prefs::HasKey("c"));
  // The store has to stay usable after everything was deleted, including for a key that existed
  // before.
  ASSERT_TRUE(Prefs::SetInt("a", 4));
  EXPECT_EQ(Prefs::GetInt("a"), 4);
  EXPECT_TRUE(Prefs::Save());
}

// Keys and values come from outside; every one is a bound parameter, so SQL in them is just text.
TEST_P(BothBackends, SqlLookingKeysAndValuesAreStoredVerbatim) {
  const std::string tricky[] = {
      "'; DROP TABLE prefs; --",
      "\" OR 1=1 --",
      "key'); DELETE FROM prefs; --",
      "%",
      "_",
      "a' OR 'a'='a",
      "?1",
      ":key",
      "x\"); PRAGMA writable_schema=1; --",
  };
  ASSERT_TRUE(Prefs::SetInt("bystander", 7));
  // % and _ are wildcards in SQL pattern matching. With "bystander" stored, a lookup by pattern
  // would find something here; a lookup by equality does not.
  EXPECT_FALSE(Prefs::HasKey("%"));
  for (const auto& text : tricky) ASSERT_TRUE(Prefs::SetString(text, text + " (value)"));
  for (const auto& text : tricky) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Prefs::GetString(text), text + " (value)");
  }
  EXPECT_EQ(Prefs::GetInt("bystander"), 7);
  // Deletion is checked for the same reason: as a pattern, "%" would take all the rows with it,
  // yet "_" and "bystander" must remain.
  ASSERT_TRUE(Prefs::DeleteKey("%"));
  EXPECT_FALSE(Prefs::HasKey("%"));
  EXPECT_TRUE(Prefs::HasKey("_"));
  EXPECT_EQ(Prefs::GetInt("bystander"), 7);
}

TEST_P(BothBackends, NonFiniteFloatsAreRefusedAndTheOldValueKept) {
  ASSERT_TRUE(Prefs::SetFloat("volume", 0.5f));
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    // A new capture for each value, so the expected count is 1 for each refusal and does not add
    // up over the loop.
    LogCapture log;
    EXPECT_FALSE(Prefs::SetFloat("volume", bad));
    EXPECT_EQ(log.Errors("'volume'"), 1);
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Store, BothBackends, testing::Values(BackendKind::Memory, BackendKind::Sqlite),
                         [](const auto& param) { return param.param == BackendKind::Memory ? "Memory" : "Sqlite"; });

// [SECTION] Prefs itself

TEST_F(StoreTest, TheDefaultStoreIsInMemory) {
  // Passing null installs a new empty memory store. The second such call below drops the key that
  // was just written.
  Prefs::UseBackend(nullptr);
  ASSERT_NE(Prefs::Backend(), nullptr);
  EXPECT_EQ(Prefs::Backend()->Describe(), "memory");
  ASSERT_TRUE(Prefs::SetInt("k", 1));
  Prefs::UseBackend(nullptr);
  EXPECT_FALSE(Prefs::HasKey("k"));
}

TEST_F(StoreTest, UseBackendSwitchesStores) {
  auto first = std::make_shared<MemoryPrefsBackend>();
  auto second = std::make_shared<MemoryPrefsBackend>();
  Prefs::UseBackend(first);
  ASSERT_TRUE(Prefs::SetInt("k", 1));
  Prefs::UseBackend(second);
  EXPECT_FALSE(Prefs::HasKey("k"));
  EXPECT_EQ(Prefs::Backend(), second);
  // Switching neither clears nor copies: the first store still has its key, and the second started
  // out empty.
  EXPECT_EQ(first->Size(), 1u);
}

// A store that fails every operation, to see what Prefs makes of failures.
class FailingBackend final : public PrefsBackend {
 public:
  bool Read(std::string_view, std::optional<PrefValue>&, std::string& error) override { return Fail(error); }
  bool Write(std::string_view, const PrefValue&, std::string& error) override { return Fail(error); }
  bool Erase(std::string_view, std::string& error) override { return Fail(error); }
  bool EraseAll(std::string& error) override { return Fail(error); }
  bool Flush(std::string& error) override { return Fail(error); }
  std::string Describe() const override { return "failing"; }

 private:
  // The same text for all operations lets the test count failures in the log by searching for it.
  static bool Fail(std::string& error) {
    error = "disk on fire";
    return false;
  }
};

TEST_F(StoreTest, FailuresAreReportedAndLoggedWithTheKey) {
  Prefs::UseBackend(std::make_shared<FailingBackend>());
  LogCapture log;
  EXPECT_FALSE(Prefs::SetInt("coins", 5));
  EXPECT_FALSE(Prefs::SetString("name", "x"));
  EXPECT_FALSE(Prefs::SetFloat("volume", 1.f));
  EXPECT_FALSE(Prefs::DeleteKey("coins"));
  EXPECT_FALSE(Prefs::DeleteAll());
  EXPECT_FALSE(Prefs::Save());
  // The last call for this key was a delete. Though the store refused it, reads in this process
  // follow it and return the default passed in. They do not touch the store, which is why the
  // error count is still 5 afterwards.
  EXPECT_EQ(Prefs::GetInt("coins", 3), 3);  // the failed delete is what this process sees
  EXPECT_FALSE(Prefs::HasKey("coins"));
  // The refused DeleteAll leaves the pending string in place.
  EXPECT_EQ(Prefs::GetString("name"), "x");
  EXPECT_EQ(log.Errors("disk on fire"), 5);
  // Two of the failed calls concern this key, the set and the delete; each names it in the log.
  EXPECT_EQ(log.Errors("'coins'"), 2);
  EXPECT_EQ(log.Errors("'name'"), 1);
  EXPECT_EQ(log.Errors("'volume'"), 1);
  EXPECT_EQ(log.Errors("could still not be stored"), 1);
  EXPECT_FALSE(Prefs::HasKey("other"));  // a key with nothing pending goes to the store
  EXPECT_EQ(log.Errors("disk on fire"), 6);
}

// A memory store whose writes can be made to fail, like a disk that fills up and is freed again.
class FlakyBackend final : public PrefsBackend {
 public:
  // Switches writes, erasing and flushing between working and failing. Reads keep working, like
  // those of a full disk.
  bool failWrites = false;
  // Public, so that what was really stored lies apart from what Prefs still holds back.
  MemoryPrefsBackend disk;
  bool Read(std::string_view key, std::optional<PrefValue>& value, std::string& error) override {
    return disk.Read(key, value, error);
  }
  bool Write(std::string_view key, const PrefValue& value, std::string& error) override {
    // The check comes first, so a refused write leaves the old value as it was.
    return Check(error) && disk.Write(key, value, error);
  }
  bool Erase(std::string_view key, std::string& error) override { return Check(error) && disk.Erase(key, error); }
  bool EraseAll(std::string& error) override { return Check(error) && disk.EraseAll(error); }
  bool Flush(std::string& error) override { return Check(error); }
  std::string Describe() const override { return "flaky"; }

 private:
  // Returns true if writes work and then leaves the error text alone.
  bool Check(std::string& error) const {
    if (failWrites) error = "database or disk is full";
    return !failWrites;
  }
};

// Asks the backend directly and so sees past the values Prefs keeps pending. An absent key is an
// empty optional and not an error.
std::optional<PrefValue> OnDisk(PrefsBackend& backend, std::string_view key) {
  std::optional<PrefValue> value;
  std::string error;
  EXPECT_TRUE(backend.Read(key, value, error)) << error;
  return value;
}

// Follows one outage from start to end. Failed changes are kept in memory by key and seen by
// reads, the disk keeps the last good value, and a retry writes the newest state once the disk
// works again.
TEST_F(StoreTest, AFailedWriteKeepsTheLastGoodValueOnDiskIsRetriedAndToldOnce) {
  auto flaky = std::make_shared<FlakyBackend>();
  Prefs::UseBackend(flaky);
  std::vector<std::pair<PrefsProblem, std::string>> told;
  // The callback refers to a local vector, so the listener is removed again at the end of the
  // test.
  Prefs::SetProblemListener([&](PrefsProblem p, const std::string& detail) { told.emplace_back(p, detail); });
  ASSERT_TRUE(Prefs::SetInt("coins", 10));
  ASSERT_TRUE(Prefs::SetString("gone", "soon"));

  flaky->failWrites = true;
  LogCapture log;
  EXPECT_FALSE(Prefs::SetInt("coins", 20));
  // Replaces the pending 20 for the same key. What is retried later is 30 alone.
  EXPECT_FALSE(Prefs::SetInt("coins", 30));
  EXPECT_FALSE(Prefs::DeleteKey("gone"));
  EXPECT_FALSE(Prefs::RetryPending());
  EXPECT_FALSE(Prefs::Save());
  EXPECT_EQ(Prefs::GetInt("coins"), 30);  // play goes on with the newest values
  EXPECT_FALSE(Prefs::HasKey("gone"));
  // Counts keys, not calls: one for "coins", set twice, and one for the delete of "gone".
  EXPECT_EQ(Prefs::PendingWrites(), 2u);
  EXPECT_EQ(std::get<std::int32_t>(*OnDisk(*flaky, "coins")), 10);  // the last good value
  // Five calls have failed by now, yet the listener heard of it once. The log is the place for
  // repeated reports.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].first, PrefsProblem::CannotSave);
  EXPECT_EQ(told[0].second, "database or disk is full");

  flaky->failWrites = false;
  // Both pending changes go through here, the new value and the delete, and the disk is checked
  // for each.
  EXPECT_TRUE(Prefs::RetryPending());
  EXPECT_EQ(Prefs::PendingWrites(), 0u);
  EXPECT_EQ(std::get<std::int32_t>(*OnDisk(*flaky, "coins")), 30);
  EXPECT_FALSE(OnDisk(*flaky, "gone").has_value());
  flaky->failWrites = true;
  EXPECT_FALSE(Prefs::SetInt("coins", 40));
  EXPECT_EQ(told.size(), 1u);  // once per process
  Prefs::SetProblemListener(nullptr);
}

TEST_F(StoreTest, APendingWriteDiesWithTheProcess) {
  auto flaky = std::make_shared<FlakyBackend>();
  Prefs::UseBackend(flaky);
  ASSERT_TRUE(Prefs::SetInt("coins", 10));
  flaky->failWrites = true;
  LogCapture log;
  EXPECT_FALSE(Prefs::SetInt("coins", 20));
  // Plays the end of the process while the disk is still failing, so the pending 20 has no chance
  // of being written. Afterwards the store answers with its own 10.
  ProcessState::Reset();
  flaky->failWrites = false;
  EXPECT_EQ(Prefs::PendingWrites(), 0u);
  EXPECT_EQ(Prefs::GetInt("coins"), 10);
}

// The newline in the key is written as \x0a, its byte value in hexadecimal, so one failure stays
// one line and a key cannot forge a second entry.
TEST_F(StoreTest, LoggedKeysStayOnOneLine) {
  Prefs::UseBackend(std::make_shared<FailingBackend>());
  LogCapture log;
  EXPECT_FALSE(Prefs::SetInt("evil\nkey", 1));
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].text.find('\n'), std::string::npos);
  EXPECT_NE(log.Entries()[0].text.find("evil\\x0akey"), std::string::npos);
}

TEST_F(StoreTest, CallsFromAnotherThreadAreRefused) {
  ASSERT_TRUE(Prefs::SetInt("k", 1));
  LogCapture log;
  bool setWorked = true;
  std::int32_t read = 0;
  // Set and get are both refused on this thread, one log line each. The refused get returns its
  // default of -1, which differs from the stored 1 and from the initial 0.
  std::thread worker([&] {
    setWorked = Prefs::SetInt("k", 2);
    read = Prefs::GetInt("k", -1);
  });
  // The join comes before the results are read, so the two threads do not touch them at the same
  // time.
  worker.join();
  EXPECT_FALSE(setWorked);
  EXPECT_EQ(read, -1);
  EXPECT_EQ(log.Errors("main thread"), 2);
  EXPECT_EQ(Prefs::GetInt("k"), 1);
}

// [SECTION] The SQLite file

TEST_F(StoreTest, ValuesSurviveClosingAndReopening) {
  OpenSqlite();
  ASSERT_TRUE(Prefs::SetString("Vok_GameInfo", R"({"Coin":5})"));
  ASSERT_TRUE(Prefs::SetInt("game_end_fail_007", 3));
  ASSERT_TRUE(Prefs::SetFloat("Dovrin_Revenue_adTotal", 0.25f));
  ASSERT_TRUE(Prefs::SetInt("deleted", 1));
  // A deletion has to survive the reopening just like a value.
  ASSERT_TRUE(Prefs::DeleteKey("deleted"));
  Prefs::UseBackend(nullptr);  // closes the file

  OpenSqlite();
  EXPECT_EQ(Prefs::GetString("Vok_GameInfo"), R"({"Coin":5})");
  EXPECT_EQ(Prefs::GetInt("game_end_fail_007"), 3);
  EXPECT_EQ(Prefs::GetFloat("Dovrin_Revenue_adTotal"), 0.25f);
  EXPECT_FALSE(Prefs::HasKey("deleted"));
}

TEST_F(StoreTest, TheStoreIsAWalDatabaseMarkedAsOurs) {
  OpenSqlite();
  ASSERT_TRUE(Prefs::SetInt("k", 1));
  // A second connection while the store is still open. It sees what has been committed to the
  // file, including what is still in the WAL.
  RawDb raw(File());
  EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
  // SQLite returns the number in decimal, hence to_string: it is 1347451441, the same value the
  // migration test below writes by hand.
  EXPECT_EQ(raw.Text("PRAGMA application_id"), std::to_string(0x50507A31));
  EXPECT_EQ(raw.Text("SELECT typeof(value) FROM prefs WHERE key = 'k'"), "integer");
}

TEST_F(StoreTest, SaveCheckpointsTheWalIntoTheDatabase) {
  OpenSqlite();
  // 20,000 bytes do not fit into one page of SQLite's usual 4096, so several pages have to make
  // their way into the main file.
  ASSERT_TRUE(Prefs::SetString("k", std::string(20000, 'x')));
  ASSERT_TRUE(Prefs::Save());
  // After the checkpoint, the main file alone holds the value (a copy without the WAL still has it).
  fs::copy_file(File(), _dir / "copy.sqlite3");
  RawDb copy(_dir / "copy.sqlite3");
  EXPECT_EQ(copy.Text("SELECT length(value) FROM prefs WHERE key = 'k'"), "20000");
}

TEST_F(StoreTest, AGoodStoreIsNeverMoved) {
  OpenSqlite();
  ASSERT_TRUE(Prefs::SetInt("k", 1));
  // Opens the same file three more times. A health check that wrongly complained on a later start
  // would log an error or leave a moved file behind.
  for (int i = 0; i < 3; ++i) {
    Prefs::UseBackend(nullptr);
    LogCapture log;
    OpenSqlite();
    EXPECT_EQ(log.Errors(), 0);
    EXPECT_EQ(Prefs::GetInt("k"), 1);
  }
  EXPECT_TRUE(BrokenFiles(_dir).empty());
}

TEST_F(StoreTest, ANewStoreIsMadeInAnEmptyFolder) {
  LogCapture log;
  auto opened = OpenPrefsStore(_dir);
  EXPECT_TRUE(opened.persistent);
  // A first start is not a problem worth telling the player about, so there is no notice and no
  // error.
  EXPECT_EQ(opened.notice, "");
  EXPECT_TRUE(fs::exists(File()));
  EXPECT_EQ(log.Errors(), 0);
}

// A valid store with enough rows to span several pages, closed (so the WAL is folded in and removed).
void MakeFullStore(const fs::path& dir) {
  // The result is local, so the store closes when the function returns and callers may then damage
  // the file. An ASSERT in here leaves only this function, not the test that called it.
  auto opened = OpenPrefsStore(dir);
  ASSERT_TRUE(opened.persistent);
  std::string error;
  // 400 values of 200 bytes make 80,000 bytes, about 20 pages of 4096. Cutting or overwriting the
  // file therefore hits real rows.
  for (int i = 0; i < 400; ++i) {
    ASSERT_TRUE(
        opened.backend->Write("key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)), error));
  }
}

std::string RandomBytes(std::size_t n) {
  // The fixed seed gives the same bytes on each run, so a failing case can be repeated.
  std::mt19937 rng(1234);
  std::string bytes(n, '\0');
  for (auto& b : bytes) b = static_cast<char>(rng());
  return bytes;
}

struct BadStoreCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing. It
  // prepares the folder before the store is opened.
  void (*make)(const fs::path& dir);
  bool movedAside;  // false: the file is usable as it is
};

const BadStoreCase kBadStores[] = {
    {"random bytes", [](const fs::path& dir) { WriteFile(dir / kPrefsFileName, RandomBytes(8192)); }, true},
    {"text file", [](const fs::path& dir) { WriteFile(dir / kPrefsFileName, "volume=1\n"); }, true},
    {"truncated to half",
     [](const fs::path& dir) {
       MakeFullStore(dir);
       const fs::path file = dir / kPrefsFileName;
       // The start of the file survives, header included, but pages that it accounts for are
       // missing.
       fs::resize_file(file, fs::file_size(file) / 2);
     },
     true},
    {"truncated inside the header",
     [](const fs::path& dir) {
       MakeFullStore(dir);
       // SQLite's header takes 100 bytes, so 60 ends in the middle of it.
       fs::resize_file(dir / kPrefsFileName, 60);
     },
     true},
    {"header kept, pages overwritten",
     [](const fs::path& dir) {
       MakeFullStore(dir);
       const fs::path file = dir / kPrefsFileName;
       std::string bytes = ReadFile(file);
       // The first 4096 bytes stay as they were and the noise fills the rest exactly, so the file
       // size does not change. The file still looks like a database and only reading its pages
       // reveals the damage.
       const std::string noise = RandomBytes(bytes.size() - 4096);
       bytes.replace(4096, noise.size(), noise);
       WriteFile(file, bytes);
     },
     true},
    {"another program's database",
     [](const fs::path& dir) {
       RawDb raw(dir / kPrefsFileName);
       // A sound database with a foreign application id. It must be refused for whose it is, not
       // for being damaged.
       raw.Exec("PRAGMA application_id = 1234; CREATE TABLE notes (text)");
     },
     true},
    {"a prefs table of another shape",
     [](const fs::path& dir) {
       RawDb raw(dir / kPrefsFileName);
       // The table has the right name but other columns, so checking that it exists would not be
       // enough.
       raw.Exec("CREATE TABLE prefs (name TEXT, data BLOB)");
     },
     true},
    {"a folder in the file's place", [](const fs::path& dir) { fs::create_directory(dir / kPrefsFileName); }, true},
    // A new store is put in place only once it is whole, so an empty or tiny file is a store that was cut.
    {"zero-length file", [](const fs::path& dir) { WriteFile(dir / kPrefsFileName, ""); }, true},
    {"cut to one byte",
     [](const fs::path& dir) {
       MakeFullStore(dir);
       fs::resize_file(dir / kPrefsFileName, 1);
     },
     true},
    {"cut to 511 bytes",
     [](const fs::path& dir) {
       MakeFullStore(dir);
       // One byte less than 512, the smallest page size SQLite allows.
       fs::resize_file(dir / kPrefsFileName, 511);
     },
     true},
    // What a run killed while it made the store leaves: only the temporary file, removed on the next start.
    {"half-made new store",
     [](const fs::path& dir) { WriteFile(dir / (std::string(kPrefsFileName) + ".new"), "SQLite format 3"); }, false},
};

// GoogleTest finds this function by the type of its argument and prints the name of a case where
// it would otherwise dump its bytes.
void PrintTo(const BadStoreCase& c, std::ostream* os) {
  *os << c.name;
}

class BadStore : public StoreTest, public testing::WithParamInterface<BadStoreCase> {};

// The bad file must survive unchanged under a new name while the player gets a working, empty
// store and one notice that says where the old file went.
TEST_P(BadStore, IsMovedAsideAndReplacedByAFreshStoreWithANotice) {
  const BadStoreCase& c = GetParam();
  c.make(_dir);
  // False for the folder case and for the half-made store, which have no content to compare later.
  const bool wasFile = fs::is_regular_file(File());
  const std::string original = wasFile ? ReadFile(File()) : "";
  // A WAL left over from the bad file. Beside the fresh database it would belong to the wrong
  // file, so the test follows where it goes.
  if (c.movedAside) WriteFile(_dir / "prefs.sqlite3-wal", "stale wal");

  LogCapture log;
  auto opened = OpenPrefsStore(_dir);
  ASSERT_NE(opened.backend, nullptr);
  EXPECT_TRUE(opened.persistent);
  if (c.movedAside) {
    ASSERT_FALSE(opened.movedTo.empty());
    EXPECT_TRUE(IsBrokenName(opened.movedTo.filename().string())) << opened.movedTo;
    if (wasFile) {
      EXPECT_EQ(ReadFile(opened.movedTo), original);
    }
    // The bad file's WAL goes with it, unless SQLite already dropped it as not belonging to a WAL database; it
    // never stays beside the fresh store.
    const fs::path movedWal = opened.movedTo.string() + "-wal";
    if (fs::exists(movedWal)) {
      EXPECT_EQ(ReadFile(movedWal), "stale wal");
    }
    // Also holds if the file does not exist, since that reads as an empty string.
    EXPECT_NE(ReadFile(_dir / "prefs.sqlite3-wal"), "stale wal");
    EXPECT_NE(opened.notice.find("could not be read and were reset"), std::string::npos) << opened.notice;
    EXPECT_NE(opened.notice.find(opened.movedTo.string()), std::string::npos) << opened.notice;
    EXPECT_EQ(opened.notice.find('\n'), std::string::npos);
    // The notice appears in the log as it stands, and the next line makes sure it is the only
    // entry.
    EXPECT_EQ(log.Errors(opened.notice), 1);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].text.find('\n'), std::string::npos) << log.Entries()[0].text;
    // The moved WAL has the same marker in its name, so it counts as a second broken file if it is
    // there.
    EXPECT_EQ(BrokenFiles(_dir).size(), fs::exists(movedWal) ? 2u : 1u);
  } else {
    EXPECT_TRUE(opened.movedTo.empty());
    EXPECT_EQ(opened.notice, "");
    EXPECT_EQ(log.Errors(), 0);
    EXPECT_TRUE(BrokenFiles(_dir).empty());
    EXPECT_FALSE(fs::exists(_dir / (std::string(kPrefsFileName) + ".new")));
  }

  // The fresh store works, and keeps what it is given.
  Prefs::UseBackend(opened.backend);
  // "key1" was in the damaged stores made by MakeFullStore. Its absence shows that nothing was
  // carried over into the fresh one.
  EXPECT_FALSE(Prefs::HasKey("key1"));
  ASSERT_TRUE(Prefs::SetInt("after", 1));
  Prefs::UseBackend(nullptr);
  // The local result still holds the first connection here, so this open works beside it and reads
  // the value already committed.
  OpenSqlite();
  EXPECT_EQ(Prefs::GetInt("after"), 1);
}

// GoogleTest accepts only letters, digits and underscores in test names, so the rest is dropped:
// "cut to one byte" becomes "cuttoonebyte". Case names must still differ after that.
INSTANTIATE_TEST_SUITE_P(Store, BadStore, testing::ValuesIn(kBadStores), [](const auto& param) {
  std::string name;
  for (const char* p = param.param.name; *p != '\0'; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  return name;
});

TEST_F(StoreTest, BrokenNamesGetACounterWhenTaken) {
  // A fixed time makes the names predictable. tm counts years from 1900 and months from 0, so 11
  // is December.
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 11;
  when.tm_mday = 23;
  when.tm_hour = 7;
  when.tm_min = 5;
  when.tm_sec = 9;
  const fs::path first = BrokenStoreName(File(), when);
  EXPECT_EQ(first.filename(), "prefs.sqlite3.broken-20261223-070509");
  // Creating the file is what makes the name taken. The counter starts at 2, as the first file has
  // no number.
  WriteFile(first, "x");
  const fs::path second = BrokenStoreName(File(), when);
  EXPECT_EQ(second.filename(), "prefs.sqlite3.broken-20261223-070509-2");
  WriteFile(second, "x");
  EXPECT_EQ(BrokenStoreName(File(), when).filename(), "prefs.sqlite3.broken-20261223-070509-3");
  EXPECT_TRUE(IsBrokenName(first.filename().string()));
  EXPECT_TRUE(IsBrokenName(second.filename().string()));
  // Checks the helper itself: a date of seven digits and a dash with no number after it must both
  // be refused.
  EXPECT_FALSE(IsBrokenName("prefs.sqlite3.broken-2026122-070509"));
  EXPECT_FALSE(IsBrokenName("prefs.sqlite3.broken-20261223-070509-"));
}

TEST_F(StoreTest, TwoBadStoresInOneSecondAreBothKept) {
  LogCapture log;
  WriteFile(File(), "first bad file");
  auto first = OpenPrefsStore(_dir);
  // Gives up the first store's connection before its file is overwritten.
  first.backend.reset();
  WriteFile(File(), "second bad file");
  auto second = OpenPrefsStore(_dir);
  ASSERT_FALSE(first.movedTo.empty());
  ASSERT_FALSE(second.movedTo.empty());
  // Holds whether or not both opens fall within the same second: the stamp differs or the counter
  // does. Neither bad file may overwrite the other.
  EXPECT_NE(first.movedTo, second.movedTo);
  EXPECT_EQ(ReadFile(first.movedTo), "first bad file");
  EXPECT_EQ(ReadFile(second.movedTo), "second bad file");
}

// A failed check of a path is neither "taken" nor "free": no endless search for a name, no loss of the store.
TEST_F(StoreTest, PathsThatCannotBeCheckedFallBackToMemoryWithoutLooping) {
  LogCapture log;
  auto opened = OpenPrefsStore(_dir / std::string(300, 'd'));  // a path part over 255 bytes
  EXPECT_FALSE(opened.persistent);
  EXPECT_EQ(opened.kind, PrefsStoreOpenResult::Notice::MemoryOnly);
  EXPECT_EQ(log.Errors("File name too long"), 1);

  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mday = 1;
  // Moving aside adds ".broken-" and a 15-character stamp, 23 in all, and 240 + 23 = 263 is over
  // the limit of 255. No counter can help, so the search has to stop with an empty path and an
  // error text.
  std::string error;
  // The file's own name fits; every name for moving it aside is too long.
  EXPECT_EQ(BrokenStoreName(_dir / std::string(240, 'f'), when, &error), fs::path());
  EXPECT_NE(error.find("File name too long"), std::string::npos) << error;
}

// A byte changed inside a value passes every page check; the checksum beside it catches it, and only that
// record falls back to its default.
TEST_F(StoreTest, AValueChangedOnDiskReadsAsAbsentAndIsTold) {
  const std::string record(300, 'r');
  {
    OpenSqlite();
    ASSERT_TRUE(Prefs::SetString("record", record));
    ASSERT_TRUE(Prefs::SetInt("coins", 120));
    ASSERT_TRUE(Prefs::SetInt("level", 7));
    // Closing folds the WAL into the main file, so the record can be found and changed there.
    Prefs::UseBackend(nullptr);
  }
  std::string bytes = ReadFile(File());
  const auto at = bytes.find(record);
  ASSERT_NE(at, std::string::npos);
  // Flipping this bit turns one "r" into a "v". The text keeps its length and stays readable, so
  // nothing but the checksum gives it away.
  bytes[at + 150] = static_cast<char>(bytes[at + 150] ^ 0x04);
  WriteFile(File(), bytes);
  // The temporary connection closes at the end of the statement, before the store opens the file
  // again.
  RawDb(File()).Exec("UPDATE prefs SET value = 999999 WHERE key = 'coins'");  // a value without its checksum

  OpenSqlite();
  std::vector<PrefsProblem> told;
  Prefs::SetProblemListener([&](PrefsProblem p, const std::string&) { told.push_back(p); });
  LogCapture log;
  EXPECT_EQ(Prefs::GetString("record", "first run"), "first run");
  EXPECT_EQ(Prefs::GetInt("coins", -1), -1);
  // This row was not touched and must still be read, although two others in the same table fail.
  EXPECT_EQ(Prefs::GetInt("level"), 7);
  EXPECT_EQ(log.Errors("checksum"), 2);
  // Two records failed and both were logged, but the listener hears of the problem once.
  EXPECT_EQ(told, std::vector<PrefsProblem>{PrefsProblem::CannotRead});
  ASSERT_TRUE(Prefs::SetInt("coins", 5));  // writing it again heals it
  EXPECT_EQ(Prefs::GetInt("coins"), 5);
  Prefs::SetProblemListener(nullptr);
}

// Stores written before values had checksums keep every value.
TEST_F(StoreTest, AStoreWithoutChecksumsIsMigratedInPlace) {
  {
    RawDb raw(File());
    // Builds the earlier layout by hand: the right application id, version 1 and no column for
    // checksums. The three rows cover a string, an integer and a float.
    ASSERT_EQ(raw.Exec("PRAGMA journal_mode=WAL; PRAGMA application_id=1347451441; PRAGMA user_version=1;"
                       "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
                       "INSERT INTO prefs VALUES ('Vok_GameInfo', '{\"Coin\":5}'), ('lang', 7), ('vol', 0.5)"),
              SQLITE_OK);
  }
  LogCapture log;
  OpenSqlite();
  EXPECT_EQ(Prefs::GetString("Vok_GameInfo"), "{\"Coin\":5}");
  EXPECT_EQ(Prefs::GetInt("lang"), 7);
  EXPECT_EQ(Prefs::GetFloat("vol"), 0.5f);
  EXPECT_EQ(log.Errors(), 0);
  Prefs::UseBackend(nullptr);
  RawDb raw(File());
  // Reads the table's columns in order. The new one is "sum", and the version has gone from 1 to
  // 2.
  EXPECT_EQ(raw.Text("SELECT group_concat(name, ',') FROM pragma_table_info('prefs')"), "key,value,sum");
  EXPECT_EQ(raw.Text("PRAGMA user_version"), "2");
}

// Another copy of the game holding the file is no reason to throw the player's settings away.
TEST_F(StoreTest, ALockedStoreIsLeftAloneAndTheSessionUsesMemory) {
  OpenSqlite();
  ASSERT_TRUE(Prefs::SetInt("coins", 9));
  Prefs::UseBackend(nullptr);
  {
    RawDb other(File());
    // In WAL mode an exclusive transaction alone would still let readers in; the exclusive locking
    // mode keeps them out too. The update changes no value but makes the connection take its
    // locks.
    ASSERT_EQ(other.Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = value"), SQLITE_OK);
    LogCapture log;
    SqlitePrefsOptions options;
    // Keeps the wait for the lock short, as it is not going to be released while the store is
    // being opened.
    options.busyTimeoutMs = 10;
    auto opened = OpenPrefsStore(_dir, options);
    EXPECT_FALSE(opened.persistent);
    EXPECT_TRUE(opened.movedTo.empty());
    EXPECT_NE(opened.notice.find("will not be kept"), std::string::npos) << opened.notice;
    EXPECT_EQ(log.Errors("locked"), 1);
    EXPECT_EQ(opened.backend->Describe(), "memory");
    EXPECT_TRUE(BrokenFiles(_dir).empty());
    // Ends the transaction, and the closing brace closes the connection. After that the store
    // opens normally with its value still there.
    other.Exec("ROLLBACK");
  }
  OpenSqlite();
  EXPECT_EQ(Prefs::GetInt("coins"), 9);
}

TEST_F(StoreTest, AWriteThatFailsIsNotReportedAsSuccess) {
  SqlitePrefsOptions options;
  options.busyTimeoutMs = 10;
  OpenSqlite(options);
  ASSERT_TRUE(Prefs::SetInt("coins", 1));
  RawDb other(File());
  // A write lock held by another connection makes the next writes time out after 10 ms each.
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);  // holds the write lock
  {
    LogCapture log;
    EXPECT_FALSE(Prefs::SetInt("coins", 2));
    EXPECT_FALSE(Prefs::SetString("coins", "two"));
    EXPECT_FALSE(Prefs::DeleteKey("coins"));
    EXPECT_EQ(log.Errors("'coins'"), 3);
    EXPECT_EQ(log.Errors("database is locked"), 3);
    // Three failed calls for one key leave one pending change, the last of them, which is the
    // delete.
    EXPECT_EQ(Prefs::PendingWrites(), 1u);
    // Readers are not blocked in WAL mode: the disk still holds the last good value.
    EXPECT_EQ(std::get<std::int32_t>(*OnDisk(*Prefs::Backend(), "coins")), 1);
  }
  other.Exec("ROLLBACK");
  // The new value must win over the delete still pending for this key; otherwise a later retry
  // would remove it.
  EXPECT_TRUE(Prefs::SetInt("coins", 3));
  EXPECT_EQ(Prefs::GetInt("coins"), 3);
}

TEST_F(StoreTest, AFolderThatCannotHoldTheStoreFallsBackToMemory) {
  // A plain file stands where the folder should be, so no store can be created inside it.
  WriteFile(_dir / "not-a-folder", "x");
  LogCapture log;
  auto opened = OpenPrefsStore(_dir / "not-a-folder");
  EXPECT_FALSE(opened.persistent);
  EXPECT_FALSE(opened.notice.empty());
  EXPECT_EQ(log.Errors(opened.notice), 1);
  Prefs::UseBackend(opened.backend);
  EXPECT_TRUE(Prefs::SetInt("k", 1));  // the session still works
  EXPECT_EQ(Prefs::GetInt("k"), 1);
}

// [SECTION] The user data folder

// Sets or clears environment variables for one test and puts them back afterwards.
class EnvGuard {
 public:
  // A null value removes the variable, which is not the same as setting it to an empty string; the
  // cases below need both.
  void Set(const char* name, const char* value) {
    Remember(name);
    if (value == nullptr) {
      unsetenv(name);
    } else {
      setenv(name, value, 1);
    }
  }
  // Puts back what was there before, and unsets variables that did not exist.
  ~EnvGuard() {
    for (const auto& [name, value] : _saved) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  void Remember(const char* name) {
    // Only the first value seen is kept. Saving again on a second Set would store the test's own
    // value as the one to restore.
    for (const auto& saved : _saved)
      if (saved.first == name) return;
    // Copied into a string at once, because setenv may change the memory getenv points to. An
    // empty optional stands for a variable that was not set.
    const char* now = std::getenv(name);
    _saved.emplace_back(name, now != nullptr ? std::optional<std::string>(now) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

TEST_F(StoreTest, UserDataDirFollowsTheXdgRule) {
  const std::string home = (_dir / "home").string();
  const std::string xdg = (_dir / "xdg").string();
  struct Case {
    const char* name;
    std::optional<fs::path> override;
    const char* xdgValue;  // nullptr: unset
    fs::path expected;
  };
  // The order of choice is the override, then XDG_DATA_HOME if it is an absolute path, then the
  // folder under HOME. The override is used as given, while the other two get a folder for the
  // game added. An empty override counts as none.
  const Case cases[] = {
      {"--data-dir wins", _dir / "chosen", xdg.c_str(), _dir / "chosen"},
      {"XDG_DATA_HOME", std::nullopt, xdg.c_str(), _dir / "xdg" / "pocket-puzzles"},
      {"XDG_DATA_HOME unset", std::nullopt, nullptr, _dir / "home" / ".local" / "share" / "pocket-puzzles"},
      {"XDG_DATA_HOME empty", std::nullopt, "", _dir / "home" / ".local" / "share" / "pocket-puzzles"},
      {"relative XDG_DATA_HOME is ignored", std::nullopt, "relative/data",
       _dir / "home" / ".local" / "share" / "pocket-puzzles"},
      {"empty --data-dir is no choice", fs::path(), xdg.c_str(), _dir / "xdg" / "pocket-puzzles"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Created inside the loop, so the environment is restored after each case and none can lean on
    // the one before.
    EnvGuard env;
    env.Set("HOME", home.c_str());
    env.Set("XDG_DATA_HOME", c.xdgValue);
    const fs::path got = UserDataDir(c.override);
    EXPECT_EQ(got, c.expected);
    EXPECT_TRUE(fs::is_directory(got));
    // Several cases expect the same folder. Removing it makes each of them prove that UserDataDir
    // creates it.
    fs::remove_all(got);
  }
  // The ignored relative path must not have been created under the working directory either.
  EXPECT_FALSE(fs::exists("relative"));
}

TEST_F(StoreTest, AUserDataDirThatCannotBeMadeIsLogged) {
  WriteFile(_dir / "file", "x");
  LogCapture log;
  const fs::path got = UserDataDir(_dir / "file" / "sub");
  // The path is returned even though the folder could not be made. The log line is what tells of
  // the failure, so callers cannot take the result as proof that the folder exists.
  EXPECT_EQ(got, _dir / "file" / "sub");
  EXPECT_EQ(log.Errors("cannot create the user data folder"), 1);
}

}  // namespace
}  // namespace platform
