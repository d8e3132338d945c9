// The quiet console: the log file's size rotation, and which lines reach the terminal.
#include "platform/core/log_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdlib.h>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/debug.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Gives each call a fresh directory, because mkdtemp overwrites the X characters in place; that is
// why the pattern is a writable string.
fs::path MakeLogDir() {
  std::string pattern = (fs::path(testing::TempDir()) / "log_file_test.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
  return pattern;
}

// A file that cannot be opened reads as an empty string, so a missing log shows up as a mismatch
// in the caller.
std::string ReadLog(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(LogFile, RotatesBySizeKeepingTheNewestOldFiles) {
  const fs::path dir = MakeLogDir();
  const fs::path log = dir / "puzzle.log";
  {
    // The temporary stream closes at the end of this statement, so all 20 bytes are on disk before
    // the log is opened.
    std::ofstream(log) << "from an earlier run\n";  // counts toward the size
  }
  LogFile file(log, 40, 2);
  std::string error;
  ASSERT_TRUE(file.Open(error)) << error;
  for (int i = 0; i < 8; ++i) file.Append("line " + std::to_string(i) + " of the run.");  // 19 bytes each
  // 20 + 19 = 39 bytes: line 0 joins the old text; after that two lines (38 bytes) fill a file.
  EXPECT_EQ(ReadLog(log), "line 7 of the run.\n");
  EXPECT_EQ(ReadLog(dir / "puzzle.log.1"), "line 5 of the run.\nline 6 of the run.\n");
  EXPECT_EQ(ReadLog(dir / "puzzle.log.2"), "line 3 of the run.\nline 4 of the run.\n");
  EXPECT_FALSE(fs::exists(dir / "puzzle.log.3"));
  fs::remove_all(dir);
}

TEST(LogFile, AFileThatCannotBeWrittenIsNamed) {
  const fs::path dir = MakeLogDir();
  // Nobody creates the directory in between, so opening has to fail, and the error must contain
  // the path.
  LogFile file(dir / "missing" / "puzzle.log", 1000, 1);
  std::string error;
  EXPECT_FALSE(file.Open(error));
  EXPECT_NE(error.find("missing/puzzle.log"), std::string::npos) << error;
  file.Append("goes nowhere");  // and does not crash
  fs::remove_all(dir);
}

TEST(QuietConsole, InfoToTheFileOnlyAndEachWarningOnceUnlessVerbose) {
  const fs::path dir = MakeLogDir();
  for (bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "verbose" : "quiet");
    const fs::path log = dir / (verbose ? "v.log" : "q.log");
    LogFile file(log, 1 << 20, 1);
    std::string error;
    ASSERT_TRUE(file.Open(error)) << error;
    std::ostringstream err;
    {
      // Debug output reaches the file and the stream only while this object lives, hence the inner
      // block.
      QuietConsole console(file, err, verbose);
      Debug::Log("ads: banner loaded");
      Debug::LogWarning("ads: mrec load failed (no fill)");
      Debug::LogWarning("ads: mrec load failed (no fill)");
      Debug::LogError("store: disk full");
    }
    const std::string written = ReadLog(log);
    EXPECT_NE(written.find(" ads: banner loaded\n"), std::string::npos) << written;
    EXPECT_NE(written.find(" error: store: disk full\n"), std::string::npos) << written;
    const std::string warning = "warning: ads: mrec load failed (no fill)\n";
    // The two searches differ only if the text occurs at least twice; if it is absent, both return
    // npos and the check fails too.
    EXPECT_NE(written.find(warning), written.rfind(warning)) << "both warnings belong in the file";
    if (verbose) {
      EXPECT_EQ(err.str(), "ads: banner loaded\n" + warning + warning + "error: store: disk full\n");
    } else {
      // Quiet mode drops the info line and the repeated warning, but still shows the error.
      EXPECT_EQ(err.str(), warning + "error: store: disk full\n");
    }
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace platform
