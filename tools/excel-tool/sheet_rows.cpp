/*
 * Merges rows from a tab-separated file into a workbook's first sheet and writes the result as a
 * new, minimal .xlsx package. ReadTsv splits, unescapes and checks the lines; AddRows matches them
 * to the sheet by the key in the first cell and hands the whole list to WriteWorkbook. The package
 * is built beside the target and renamed over it, so the old workbook stays in place until the new
 * one is complete. Cell texts of the first sheet are what carries over, since the package is
 * written from scratch with one sheet and no styles.
 */
#include "tools/excel-tool/sheet_rows.h"

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string_view>
#include <system_error>

#include <zip.h>

#include "localisation/language_type.h"

namespace Tembrik::ToolUtil {

namespace fs = std::filesystem;

namespace {

// Indexed by cell position to name the column in ReadTsv's errors; the assert below keeps that
// index in range.
constexpr const char* kColumns[] = {"key", "En", "PT", "JP",  "Thai", "Ru", "My", "Vi", "Ar", "Tr",
                                    "Phi", "CN", "De", "IDN", "Es",   "Fr", "TW", "Kr", "Br", "MX"};
static_assert(std::size(kColumns) == kLanguageTypeCount);

// The length of the UTF-8 sequence at `i`, or 0 when none starts there.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so 0xC3 0xA9 is a sequence of 2. A
  // continuation byte in this place gives 0.
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  // Has to come before the loop, which would otherwise read past the end of a cut-off sequence.
  if (n == 0 || i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((b(i + k) & 0xC0) != 0x80) return 0;
  if (n == 2 && c < 0xC2) return 0;  // overlong
  return n;
}

// Checks one cell; "" when it is fine, else what is wrong.
std::string CellFault(std::string_view cell) {
  for (std::size_t i = 0; i < cell.size();) {
    const std::size_t n = Utf8Length(cell, i);
    if (n == 0) return "text that is not UTF-8 at byte " + std::to_string(i + 1);
    const unsigned char c = static_cast<unsigned char>(cell[i]);
    // Tab and line feed pass because Unescape produces them; a carriage return inside a cell is
    // refused as code 13.
    if (n == 1 && c < 0x20 && c != '\n' && c != '\t') return "a control character (code " + std::to_string(c) + ")";
    i += n;
  }
  return "";
}

// Lets a cell hold a tab or line break, which would otherwise end the cell or the line. One pass
// from left to right, so an escaped backslash followed by n gives a backslash and an n, not a line
// break. Other escapes and a trailing backslash stay as written.
std::string Unescape(std::string_view cell) {
  std::string out;
  for (std::size_t i = 0; i < cell.size(); ++i) {
    if (cell[i] == '\\' && i + 1 < cell.size()) {
      const char next = cell[i + 1];
      if (next == 'n' || next == 't' || next == '\\') {
        out += next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
        ++i;
        continue;
      }
    }
    out += cell[i];
  }
  return out;
}

// Works byte by byte: the bytes of a multi-byte UTF-8 character are all 0x80 or above, so they
// can't match a case here.
std::string XmlText(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Letters count from 1 with no zero digit, hence the n - 1 in each step: index 0 is A, 25 is Z,
// and 26 gives AA (n = 27, then 1).
std::string ColumnName(std::size_t index) {
  std::string name;
  for (std::size_t n = index + 1; n > 0; n = (n - 1) / 26)
    name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
  return name;
}

// Rows are numbered by their position in the list, so blank rows dropped earlier leave no gap.
// Texts are stored inline in the cells, which saves a shared strings part.
std::string SheetXml(const std::vector<SheetRow>& rows) {
  std::string xml = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::string number = std::to_string(r + 1);
    xml += "<row r=\"" + number + "\">";
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      // An empty cell can be left out because each written cell carries its own reference, such as
      // C2.
      if (rows[r][c].empty()) continue;
      xml += "<c r=\"" + ColumnName(c) + number + R"(" t="inlineStr"><is><t xml:space="preserve">)" +
             XmlText(rows[r][c]) + "</t></is></c>";
    }
    xml += "</row>";
  }
  return xml + "</sheetData></worksheet>";
}

}  // namespace

std::vector<SheetRow> SheetRows::ReadTsv(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ExcelError(file.string() + ": cannot be read");
  std::vector<SheetRow> rows;
  std::map<std::string, int> lineOfKey;
  std::string line;
  // Blank lines are counted too, so the number in an error is the line's real place in the file.
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A line of nothing but tabs counts as blank and is skipped, not reported for its empty key.
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    const std::string at = file.string() + ":" + std::to_string(number) + ": ";
    SheetRow row;
    std::size_t from = 0;
    for (;;) {
      const std::size_t tab = line.find('\t', from);
      // Splitting comes before unescaping, so an escaped tab stays inside its cell. A tab at the
      // end of the line yields a last, empty cell.
      row.push_back(
          Unescape(std::string_view(line).substr(from, tab == std::string::npos ? std::string::npos : tab - from)));
      if (tab == std::string::npos) break;
      from = tab + 1;
    }
    // Checked before the cells are, as the loop below indexes kColumns by cell.
    if (row.size() != static_cast<std::size_t>(kLanguageTypeCount))
      throw ExcelError(at + std::to_string(row.size()) + " tab-separated cells, expected " +
                       std::to_string(kLanguageTypeCount) +
                       ": the key, then En PT JP Thai Ru My Vi Ar Tr Phi CN De IDN Es Fr TW Kr Br MX");
    if (row[0].empty()) throw ExcelError(at + "the key (first cell) is empty");
    for (std::size_t c = 0; c < row.size(); ++c)
      if (const std::string fault = CellFault(row[c]); !fault.empty())
        throw ExcelError(at + "cell " + std::to_string(c + 1) + " (" + std::string(kColumns[c]) + ") has " + fault);
    // Keys are compared after unescaping. AddRows would let the later of two equal keys overwrite
    // the earlier one.
    if (auto [it, fresh] = lineOfKey.emplace(row[0], number); !fresh)
      throw ExcelError(at + "the key \"" + row[0] + "\" is given again (first on line " + std::to_string(it->second) +
                       ")");
    rows.push_back(std::move(row));
  }
  return rows;
}

// Each given row needs at least its key cell, which ReadTsv ensures. Nothing is written until all
// rows are merged, so an error while reading leaves the sheet as it was.
SheetRows::Merge SheetRows::AddRows(const fs::path& sheet, const std::vector<SheetRow>& rows) {
  std::vector<SheetRow> all;
  for (const XlsxRow& read : XlsxSheet::ReadFirstSheet(sheet)) {
    SheetRow row;
    for (const auto& [column, text] : read.cells) {
      // The cells come as column and text pairs; growing the row to each column fills the gaps
      // with empty cells.
      if (row.size() <= static_cast<std::size_t>(column)) row.resize(static_cast<std::size_t>(column) + 1);
      row[static_cast<std::size_t>(column)] = text;
    }
    bool blank = true;
    for (const std::string& cell : row) blank = blank && cell.empty();
    if (!blank) all.push_back(std::move(row));
  }
  if (all.empty()) throw ExcelError(sheet.string() + ": the first sheet has no header row to add rows under");
  Merge merge;
  for (const SheetRow& row : rows) {
    bool found = false;
    // Starts at 1 so the header is never replaced. The search goes on after a match: if the sheet
    // holds a key twice, both rows are replaced but counted as one.
    for (std::size_t i = 1; i < all.size(); ++i) {
      if (!all[i].empty() && all[i][0] == row[0]) {
        // The whole row is taken over, so an empty cell in the new row clears the text the sheet
        // had.
        all[i] = row;
        found = true;
      }
    }
    if (found) {
      ++merge.replaced;
    } else {
      all.push_back(row);
      ++merge.added;
    }
  }
  WriteWorkbook(sheet, all);
  return merge;
}

void SheetRows::WriteWorkbook(const fs::path& file, const std::vector<SheetRow>& rows) {
  // The parts refer to each other by path and by rId1, so a renamed part must be changed
  // everywhere it appears. The map has to live until zip_close, because the sources point into its
  // strings without copying them.
  const std::map<std::string, std::string> parts = {
      {"[Content_Types].xml",
       R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
       R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
       R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
       R"(<Default Extension="xml" ContentType="application/xml"/>)"
       R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
       R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
       R"(</Types>)"},
      {"_rels/.rels",
       R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
       R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
       R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
       R"(</Relationships>)"},
      {"xl/workbook.xml",
       R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
       R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
       R"(<sheets><sheet name="LanguageConfig" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
      {"xl/_rels/workbook.xml.rels",
       R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
       R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
       R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
       R"(</Relationships>)"},
      {"xl/worksheets/sheet1.xml", SheetXml(rows)},
  };
  const fs::path temp = file.string() + ".tmp";
  std::error_code ec;
  // ZIP_EXCL makes zip_open fail on an existing file, so a leftover from an earlier run has to go
  // first.
  fs::remove(temp, ec);
  int code = 0;
  zip_t* zip = zip_open(temp.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
  if (!zip) throw ExcelError(temp.string() + ": cannot be created (zip error " + std::to_string(code) + ")");
  for (const auto& [name, text] : parts) {
    zip_source_t* source = zip_source_buffer(zip, text.data(), text.size(), 0);
    if (!source || zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
      // Copied before zip_discard, which frees the archive that holds the message.
      const std::string reason = zip_strerror(zip);
      // A successful zip_file_add takes over the source, so it is freed here just when adding
      // failed.
      if (source) zip_source_free(source);
      zip_discard(zip);
      throw ExcelError(temp.string() + ": " + name + " cannot be added: " + reason);
    }
  }
  // libzip reads the buffers and writes the file at this point. A failed close leaves the archive
  // open, hence the discard.
  if (zip_close(zip) != 0) {
    const std::string reason = zip_strerror(zip);
    zip_discard(zip);
    fs::remove(temp, ec);
    throw ExcelError(temp.string() + ": cannot be written: " + reason);
  }
  // The temporary file is in the target's own folder, so this is a rename within one directory.
  fs::rename(temp, file, ec);
  if (ec) {
    fs::remove(temp, ec);
    throw ExcelError(file.string() + ": cannot be replaced: " + ec.message());
  }
}

}  // namespace Tembrik::ToolUtil
