// Reads the first worksheet of an Office Open XML workbook (.xlsx): a zip archive (libzip) of XML parts (expat).
// Only what a table of texts needs: shared strings (rich text runs joined, phonetic guides left out), inline
// strings, numbers (in their shortest form that reads back), booleans, error values, formula results. Cells are
// placed by their references, so a cell the file leaves out reads as empty. No styles, no dates as dates.
// Build-time only; not part of the running app.
#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tembrik::ToolUtil {

// A workbook that cannot be read; the message names the file and the fault.
class ExcelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One worksheet row as the file has it: its row number (1-based) and its cells by column index (0-based, A = 0).
struct XlsxRow {
  int number = 0;
  std::map<int, std::string> cells;
};

class XlsxSheet {
 public:
  // The rows of the workbook's first sheet, in sheet order. Throws ExcelError when the file is missing, is not a
  // zip archive, lacks a part the workbook names, holds malformed XML or a cell that cannot be read.
  static std::vector<XlsxRow> ReadFirstSheet(const std::filesystem::path& file);

  // "A" -> 0, "Z" -> 25, "AA" -> 26 from a cell reference such as "AB12"; -1 when it starts with no column letters
  // or names a column past XFD (the format's last).
  static int ColumnOfReference(const std::string& reference);
};

}  // namespace Tembrik::ToolUtil
