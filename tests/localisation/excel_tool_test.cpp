/*
 * Tests how translation tables are read from .xlsx workbooks, checked against the shipped asset
 * and extended with new rows. A workbook becomes ExcelItem rows, the rows become asset text, and
 * that text is compared with a file byte for byte. Some tests call the library directly, on a
 * stored sample or on workbooks zipped from hand-written XML parts; others run the built program
 * in a temporary folder and judge it by its exit status, its output and its log. In a row, cell 0
 * is the key and LanguageType values index the cells. Temporary paths contain the process id, so
 * runs side by side do not disturb each other.
 */
#include "tools/excel-tool/excel_tool.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gmock/gmock.h>
#include <zip.h>

#include "localisation/excel_manager.h"
#include "localisation/language_type.h"
#include "localisation_fixture.h"
#include "tools/excel-tool/sheet_rows.h"

using namespace Tembrik::ToolUtil;
using ExcelData::ExcelItem;
using testing::ElementsAre;
using testing::HasSubstr;

namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(PUZZLE_TEST_DATA) / "excel";

// A row of `width` cells: the given ones, then empty cells.
std::vector<std::string> Cells(std::vector<std::string> given, std::size_t width = kLanguageTypeCount) {
  // Resizing also cuts: given cells beyond the width would be dropped without a word.
  given.resize(width);
  return given;
}

// Writes a workbook from its parts, for shapes that no writer at hand produces.
class HandMadeWorkbook : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the file name, so tests of this fixture running at the same time
    // in separate processes do not overwrite each other's workbook.
    _file = fs::temp_directory_path() / ("excel-test-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".xlsx");
  }
  // Removing a file that does not exist is no error here, so a test that wrote nothing still ends
  // cleanly.
  void TearDown() override { fs::remove(_file); }

  // The parts make a reader follow the relationships and not the file order: Table is the first
  // sheet but the second relationship, and its target is absolute where the others are relative.
  // The sheet data is pasted in as it stands and must use the prefix x, while the shared strings
  // go into the default namespace and must have no prefix.
  static std::map<std::string, std::string> Parts(const std::string& sheetData, const std::string& sharedStrings = "") {
    std::map<std::string, std::string> parts = {
        {"_rels/.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
         R"(</Relationships>)"},
        {"xl/workbook.xml",
         R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
         R"(<sheets><sheet name="Table" sheetId="1" r:id="rId1"/><sheet name="Other" sheetId="2" r:id="rId2"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/other.xml"/>)"
         R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/table.xml"/>)"
         R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
         R"(</Relationships>)"},
        {"xl/worksheets/table.xml",
         R"(<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>)" +
             sheetData + "</x:sheetData></x:worksheet>"},
        {"xl/worksheets/other.xml",
         R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
         R"(<row r="1"><c r="A1" t="inlineStr"><is><t>not the first sheet</t></is></c></row></sheetData></worksheet>)"},
    };
    // This part exists even when there are no strings, so a test can remove it to provoke an
    // error, and an index into the empty table is reported against a count of 0.
    parts["xl/sharedStrings.xml"] =
        R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" + sharedStrings + "</sst>";
    return parts;
  }

  const fs::path& Write(const std::map<std::string, std::string>& parts) {
    int code = 0;
    // Truncating lets one test write several workbooks in turn to the same path without parts of
    // the earlier one staying behind.
    zip_t* zip = zip_open(_file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    EXPECT_NE(zip, nullptr) << "zip error " << code;
    if (!zip) return _file;
    for (const auto& [name, text] : parts) {
      // libzip does not copy the buffer and, with the last argument 0, does not free it either.
      // The texts in parts must therefore stay alive and unchanged until zip_close, which is where
      // they are read.
      zip_source_t* source = zip_source_buffer(zip, text.data(), text.size(), 0);
      EXPECT_GE(zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << name;
    }
    // The archive reaches the disk only here, so a write error shows up in this result and not in
    // the calls above.
    EXPECT_EQ(zip_close(zip), 0);
    return _file;
  }

  fs::path _file;
};

TEST(ExcelTool, ReadsAWorkbookThatLibreOfficeWrote) {
  std::ostringstream log;
  ExcelTool::SetBuildLog(&log);
  const std::vector<ExcelItem> rows = ExcelTool::CreateItemArrayWithExcel(kData / "sheet_rows.xlsx");
  // The tool holds a pointer to the local stream, so it must be taken back before the stream goes
  // out of scope, or later reads would log into a dead object.
  ExcelTool::SetBuildLog(nullptr);

  // The header is skipped, the wholly empty row is left out, every row has twenty cells.
  ASSERT_EQ(rows.size(), 6u);
  for (const ExcelItem& row : rows) EXPECT_EQ(row.Items.size(), 20u);
  EXPECT_EQ(rows[0].Items, Cells({"Hello", "Hello", "Olá", "こんにちは", "สวัสดี", "Привет"}));
  std::vector<std::string> gap =
      Cells({"Ad is not ready yet, please try again later.", "Ad is not ready yet, please try again later."});
  // The languages between the second cell and De have no text in this row. They must come out as
  // empty cells and not pull the German text to the left.
  gap[static_cast<std::size_t>(LanguageType::De)] = "Die Werbung ist noch nicht bereit.";
  EXPECT_EQ(rows[1].Items, gap);
  // Numeric cells come out as text, since a row holds nothing but strings.
  EXPECT_EQ(rows[2].Items[1], "42");
  EXPECT_EQ(rows[2].Items[2], "3.14");
  EXPECT_EQ(rows[2].Items[19], "-7");
  EXPECT_EQ(rows[3].Items, Cells({"Short", "Short row", "x"}));  // a short row ends in empty cells
  EXPECT_EQ(rows[4].Items[19], "c19");                           // the twenty-first cell on is cut off
  EXPECT_EQ(rows[5].Items, Cells({"Hello", "Hello again"}));     // a repeated key is kept: the app picks the first
  // The log counts rows as the sheet does: the header is row 1, so the first data row is row 2.
  EXPECT_THAT(log.str(), HasSubstr("sheet_rows.xlsx row 2: [Hello] [Hello] [Olá] [こんにちは]"));

  // This variant keeps all 22 columns of the sample, so the cells that the other one cuts off are
  // still there.
  const std::vector<ExcelItem> wide = ExcelTool::CreateItemArrayWithExcel_New(kData / "sheet_rows.xlsx");
  ASSERT_EQ(wide.size(), 6u);
  for (const ExcelItem& row : wide) EXPECT_EQ(row.Items.size(), 22u);
  EXPECT_EQ(wide[4].Items[21], "c21");
  EXPECT_EQ(wide[3].Items, Cells({"Short", "Short row", "x"}, 22));
}

TEST_F(HandMadeWorkbook, InlineAndRichStringsBooleansFormulasAndCellsWithoutReferences) {
  // A cell without a reference takes the column after the one before it: after A2 come B for the
  // rich text and C for the boolean. E2 then skips D, which must come out empty. H2 has a style
  // but no value and reads as empty too. The two runs of the rich text are joined, while the
  // phonetic text in rPh is left out.
  const std::string sheet =
      R"(<x:row r="1"><x:c r="A1" t="inlineStr"><x:is><x:t>Key</x:t></x:is></x:c></x:row>)"
      R"(<x:row r="2"><x:c r="A2" t="s"><x:v>0</x:v></x:c><x:c t="inlineStr"><x:is><x:r><x:t>Rich </x:t></x:r>)"
      R"(<x:r><x:t>text</x:t></x:r><x:rPh sb="0" eb="1"><x:t>ruby</x:t></x:rPh></x:is></x:c>)"
      R"(<x:c t="b"><x:v>1</x:v></x:c><x:c r="E2" t="str"><x:f>A2&amp;"!"</x:f><x:v>Hi!</x:v></x:c>)"
      R"(<x:c r="F2" t="e"><x:v>#N/A</x:v></x:c><x:c r="G2"><x:v>0.30000000000000004</x:v></x:c>)"
      R"(<x:c r="H2" s="3"/></x:row>)";
  // The same rule holds for shared strings: the runs join to two characters, and their phonetic
  // reading must not be appended.
  const std::string shared = R"(<si><r><t>漢</t></r><r><t>字</t></r><rPh sb="0" eb="2"><t>かんじ</t></rPh></si>)";
  const std::vector<ExcelItem> rows = ExcelTool::CreateItemArrayWithExcel(Write(Parts(sheet, shared)));
  ASSERT_EQ(rows.size(), 1u);
  // Booleans become TRUE, a formula gives its stored result and not its text, an error keeps its
  // code, and the long number keeps every digit as written.
  EXPECT_EQ(rows[0].Items,
            Cells({"漢字", "Rich text", "TRUE", "", "Hi!", "#N/A", "0.30000000000000004"}));  // the first sheet only
}

TEST_F(HandMadeWorkbook, ASheetOfOnlyItsHeaderYieldsNoRows) {
  // The second row holds a styled cell without a value, which does not make it a row of data.
  const std::string sheet = R"(<x:row r="1"><x:c r="A1" t="inlineStr"><x:is><x:t>Key</x:t></x:is></x:c></x:row>)"
                            R"(<x:row r="2"><x:c r="A2" s="1"/></x:row>)";
  EXPECT_TRUE(ExcelTool::CreateItemArrayWithExcel(Write(Parts(sheet))).empty());
  // A sheet without any rows, not even a header, is no error either.
  EXPECT_TRUE(ExcelTool::CreateItemArrayWithExcel(Write(Parts(""))).empty());
}

TEST_F(HandMadeWorkbook, UnreadableWorkbooksFailWithTheFileAndTheFault) {
  const std::string header = R"(<x:row r="1"><x:c r="A1" t="inlineStr"><x:is><x:t>Key</x:t></x:is></x:c></x:row>)";
  // The map is taken by value, so the erase works on a copy and each case starts from complete
  // parts.
  auto without = [](std::map<std::string, std::string> parts, const std::string& name) {
    parts.erase(name);
    return parts;
  };
  struct Case {
    std::string name;
    std::map<std::string, std::string> parts;
    std::string fault;
  };
  // The last three cases break the sheet itself: index 5 points into an empty string table, \"2A\"
  // has its digits before its letters, and the opened row is never closed, so the next closing tag
  // does not match.
  const std::vector<Case> cases = {
      {"no workbook part", without(Parts(header), "xl/workbook.xml"), "the workbook has no part xl/workbook.xml"},
      {"no sheet part", without(Parts(header), "xl/worksheets/table.xml"),
       "the workbook has no part xl/worksheets/table.xml"},
      {"no shared strings part", without(Parts(header), "xl/sharedStrings.xml"),
       "the workbook has no part xl/sharedStrings.xml"},
      {"shared string out of range", Parts(header + R"(<x:row r="2"><x:c r="A2" t="s"><x:v>5</x:v></x:c></x:row>)"),
       "cell A2: shared string \"5\" does not exist (the workbook has 0)"},
      {"bad cell reference", Parts(header + R"(<x:row r="2"><x:c r="2A"><x:v>1</x:v></x:c></x:row>)"),
       "row 2: \"2A\" is not a cell reference"},
      {"malformed sheet", Parts(header + "<x:row r=\"2\">"),
       "xl/worksheets/table.xml (sheet \"Table\"): malformed XML"},
  };
  for (const Case& c : cases) {
    const fs::path& file = Write(c.parts);
    try {
      ExcelTool::CreateItemArrayWithExcel(file);
      // Reached only when the read did not throw. Without it, a workbook that was wrongly accepted
      // would pass unnoticed.
      ADD_FAILURE() << c.name << ": no error";
    } catch (const ExcelError& e) {
      // The path and the fault are both required, so that whoever reads the message knows which
      // workbook to open and what to look for.
      EXPECT_THAT(e.what(), HasSubstr(file.string())) << c.name;
      EXPECT_THAT(e.what(), HasSubstr(c.fault)) << c.name;
    }
  }
}

TEST(ExcelTool, MissingFilesAndFilesThatAreNoZipArchiveFailClearly) {
  // The last case passes the folder itself, which exists but is not a file and so must get a
  // different message from the absent one.
  const std::vector<std::pair<fs::path, std::string>> cases = {
      {kData / "absent.xlsx", "absent.xlsx: no such file"},
      {kData / "not_a_workbook.xlsx", "not_a_workbook.xlsx: not a zip archive, so not an .xlsx workbook"},
      {kData, "excel: not a file"},
  };
  for (const auto& [file, fault] : cases) {
    try {
      ExcelTool::CreateItemArrayWithExcel(file);
      ADD_FAILURE() << file << ": no error";
    } catch (const ExcelError& e) {
      EXPECT_THAT(e.what(), HasSubstr(fault));
    }
  }
}

TEST(ExcelTool, ColumnsOfCellReferences) {
  // Letters count as digits from 1 to 26, and the result is one less: AA is 26 + 1 - 1 = 26, az is
  // 26 + 26 - 1 = 51, and lower case is accepted. XFD, 24 * 676 + 6 * 26 + 4 - 1 = 16383, is the
  // last column a sheet can have, so XFE gives -1 like the malformed references.
  const std::vector<std::pair<std::string, int>> cases = {
      {"A1", 0}, {"T20", 19}, {"Z9", 25}, {"AA1", 26}, {"az3", 51}, {"XFD1", 16383}, {"XFE1", -1}, {"1A", -1}, {"", -1},
  };
  for (const auto& [reference, column] : cases) EXPECT_EQ(XlsxSheet::ColumnOfReference(reference), column) << reference;
}

// The shipped table is exactly what its sheet gives, and the engine loads it as the app will.
class ShippedLanguageTable : public localisation_testing::LocalisationTest {};

TEST_F(ShippedLanguageTable, IsWhatItsSheetGivesAndHoldsTheAppsKeys) {
  const std::vector<ExcelItem> rows = ExcelTool::CreateItemArrayWithExcel(LANGUAGE_SHEET);
  const fs::path shippedFile = fs::path(PUZZLE_ASSET_DIR) / "DataAssets" / "LanguageConfig.asset.json";
  // Binary mode keeps line ends as they are, since the comparison below is byte for byte.
  std::ifstream in(shippedFile, std::ios::binary);
  ASSERT_TRUE(in) << shippedFile;
  std::ostringstream shippedText;
  shippedText << in.rdbuf();
  EXPECT_EQ(shippedText.str(), ExcelTool::AssetText(rows));

  // The root has to be set before the load, because the asset is named relative to it.
  platform::Assets::SetRoot(PUZZLE_ASSET_DIR);
  const auto* shipped = platform::Assets::Load<ExcelData::ExcelManager>("DataAssets/LanguageConfig");
  ASSERT_NE(shipped, nullptr);
  // Equal text alone does not show that the engine reads the asset correctly, so the loaded rows
  // are compared with the sheet once more.
  EXPECT_EQ(ExcelTool::FirstDifference(rows, shipped->_dataArray), "");
  std::vector<std::string> keys;
  for (const ExcelItem& row : shipped->_dataArray) keys.push_back(row.Items.at(0));
  // These texts serve as keys, so they must match to the letter, even where the wording is odd.
  for (const char* key : {"Please choose a road.", "Skip ads, lose rewards.", "Have not to reach more yet.",
                          "Ad is not ready yet, please try again later."}) {
    EXPECT_THAT(keys, testing::Contains(key));
  }
  EXPECT_THAT(keys, testing::Contains("Show Ads"));  // the loading page's text, looked up by its caller
}

TEST(ExcelTool, FirstDifferenceNamesTheRowAndItsKey) {
  const std::vector<ExcelItem> sheet = {{{"Play", "Play"}}, {{"Back", "Back"}}};
  // An empty result means that the tables are equal. Otherwise the index counts from 0, as in
  // _dataArray, and a differing number of rows is reported as such, without naming a row.
  EXPECT_EQ(ExcelTool::FirstDifference(sheet, sheet), "");
  EXPECT_EQ(ExcelTool::FirstDifference(sheet, {{{"Play", "Play"}}, {{"Back", "Return"}}}),
            "_dataArray[1] (key \"Back\")");
  EXPECT_EQ(ExcelTool::FirstDifference(sheet, {{{"Play", "Play"}}}), "2 rows expected, 1 found");
}

// The build step: excel_tool refuses a shipped asset that is not what the sheet gives, and then leaves no output,
// so the next build runs the check again instead of taking a stale output for a pass.
class ExcelToolProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    _dir = fs::temp_directory_path() / ("excel-tool-" + std::to_string(::getpid()));
    fs::create_directories(_dir);
  }
  void TearDown() override { fs::remove_all(_dir); }
  // Runs the program on the sample sheet through the shell. Each run overwrites the log with its
  // output and errors, so Read(\"log\") shows the latest run only. The result is the raw status
  // from std::system, of which the tests use only whether it is zero.
  int Run(const std::string& arguments) {
    const std::string command = std::string(EXCEL_TOOL) + " --quiet --sheet " + (kData / "sheet_rows.xlsx").string() +
                                " " + arguments + " >" + (_dir / "log").string() + " 2>&1";
    return std::system(command.c_str());
  }
  // A missing file gives an empty string, just like an empty one, so a test that cares about the
  // difference has to ask fs::exists.
  std::string Read(const std::string& name) {
    std::ifstream in(_dir / name, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  fs::path _dir;
};

TEST_F(ExcelToolProgram, FailsAndWritesNothingWhenTheShippedAssetHasDrifted) {
  const std::string good = ExcelTool::AssetText(ExcelTool::CreateItemArrayWithExcel(kData / "sheet_rows.xlsx"));
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // program reads it.
  std::ofstream(_dir / "shipped.asset.json", std::ios::binary) << good;
  EXPECT_EQ(Run("--out " + (_dir / "out.asset.json").string() + " --expect " + (_dir / "shipped.asset.json").string()),
            0)
      << Read("log");
  EXPECT_EQ(Read("out.asset.json"), good);

  std::string drifted = good;
  drifted.replace(drifted.find("Short row"), 9, "Short line");
  std::ofstream(_dir / "shipped.asset.json", std::ios::binary | std::ios::trunc) << drifted;
  // The output path is the one the successful run has just filled. The failing run must therefore
  // remove that file, not merely refrain from writing it.
  EXPECT_NE(Run("--out " + (_dir / "out.asset.json").string() + " --expect " + (_dir / "shipped.asset.json").string()),
            0);
  EXPECT_FALSE(fs::exists(_dir / "out.asset.json"));
  EXPECT_THAT(Read("log"), HasSubstr("first difference: _dataArray[3] (key \"Short\")"));

  // An expected file that cannot be read counts as a failure, not as nothing to compare.
  EXPECT_NE(Run("--out " + (_dir / "out.asset.json").string() + " --expect " + (_dir / "absent.json").string()), 0);
  EXPECT_THAT(Read("log"), HasSubstr("absent.json cannot be read"));
}

// Rows from a tab-separated file go into the workbook: a known key's row is replaced where it stands, a new key is
// appended, the other rows stay; a bad file names its line and leaves the workbook as it was.
TEST_F(ExcelToolProgram, AddRowsReplacesRowsByKeyAppendsTheRestAndRefusesABadFile) {
  const fs::path book = _dir / "book.xlsx";
  // The program changes the workbook in place, so it gets a copy and the sample stays intact for
  // the other tests.
  fs::copy_file(kData / "sheet_rows.xlsx", book);
  const std::vector<ExcelItem> before = ExcelTool::CreateItemArrayWithExcel(book);
  // Apart from three cells the new row is empty. As the old one had more translations, the later
  // comparison shows that a row is replaced whole and not merged cell by cell.
  std::vector<std::string> hello(kLanguageTypeCount, "");
  hello[0] = "Hello";
  hello[1] = "Hi";
  hello[static_cast<std::size_t>(LanguageType::Ar)] = "مرحبا";
  std::vector<std::string> fresh(kLanguageTypeCount, "x");
  fresh[0] = "Coin +*";
  // The file holds a backslash and an n, which become a real line break in the sheet. The
  // ampersand and the angle brackets must survive being stored as XML.
  fresh[1] = "Two\\nlines & <tags>";
  auto line = [](const std::vector<std::string>& cells) {
    std::string text;
    for (std::size_t i = 0; i < cells.size(); ++i) text += (i ? "\t" : "") + cells[i];
    return text + "\n";
  };
  // The blank line between the two rows is skipped and does not count as a row with too few cells.
  std::ofstream(_dir / "rows.tsv", std::ios::binary) << line(hello) << "\n" << line(fresh);
  // Run always names the sample as its sheet, so this test builds its own command for the copy.
  const std::string command = std::string(EXCEL_TOOL) + " --sheet " + book.string() + " --add-rows " +
                              (_dir / "rows.tsv").string() + " >" + (_dir / "log").string() + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << Read("log");
  // The count is of rows from the file, not of rows in the sheet: Hello stands there twice and
  // both are replaced, yet it counts once.
  EXPECT_THAT(Read("log"), HasSubstr("1 rows replaced, 1 added"));

  const std::vector<ExcelItem> after = ExcelTool::CreateItemArrayWithExcel(book);
  ASSERT_EQ(after.size(), before.size() + 1);
  EXPECT_EQ(after[0].Items, hello);
  for (std::size_t i = 1; i < before.size(); ++i)  // a key the sheet repeats is replaced in every row
    EXPECT_EQ(after[i].Items, before[i].Items[0] == "Hello" ? hello : before[i].Items) << i;
  EXPECT_EQ(after.back().Items[0], "Coin +*");
  EXPECT_EQ(after.back().Items[1], "Two\nlines & <tags>");

  std::ifstream in(book, std::ios::binary);
  std::ostringstream good;
  good << in.rdbuf();
  hello.pop_back();  // 19 cells
  // The faulty row comes second, after a good one, so the whole file has to be checked before
  // anything is written to the workbook.
  std::ofstream(_dir / "rows.tsv", std::ios::binary | std::ios::trunc) << line(fresh) << line(hello);
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_THAT(Read("log"), HasSubstr("rows.tsv:2: 19 tab-separated cells, expected 20"));
  std::ifstream again(book, std::ios::binary);
  std::ostringstream now;
  now << again.rdbuf();
  EXPECT_EQ(now.str(), good.str());
}

TEST_F(ExcelToolProgram, RowFilesThatCannotBeTrustedAreRefusedNamingTheLineAndTheFault) {
  auto row = [](const std::string& key, const std::string& en) {
    std::string line = key + "\t" + en;
    // With the tab after the key, these 18 tabs make 19 separators, which gives the 20 cells a row
    // must have.
    for (int i = 2; i < kLanguageTypeCount; ++i) line += "\t";
    return line + "\n";
  };
  struct Case {
    std::string text;
    std::string fault;
  };
  const std::vector<Case> cases = {
      {row("Play", "Play") + row("", "Nameless"), "rows.tsv:2: the key (first cell) is empty"},
      {row("Play", "Play") + "\n" + row("Play", "Again"),
       "rows.tsv:3: the key \"Play\" is given again (first on line 1)"},
      {row("Play", "Pl\xC3"), "rows.tsv:1: cell 2 (En) has text that is not UTF-8 at byte 3"},
      {row("Play", std::string("Pl\x01y")), "rows.tsv:1: cell 2 (En) has a control character (code 1)"},
  };
  for (const Case& c : cases) {
    std::ofstream(_dir / "rows.tsv", std::ios::binary | std::ios::trunc) << c.text;
    try {
      SheetRows::ReadTsv(_dir / "rows.tsv");
      ADD_FAILURE() << "accepted: " << c.fault;
    } catch (const ExcelError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.fault));
    }
  }
  // The file holds the escapes as two characters each: \\n becomes a line break, \\t a tab and a
  // doubled backslash a single one. A real tab inside a cell would split it in two.
  std::ofstream(_dir / "rows.tsv", std::ios::binary | std::ios::trunc) << row("Two\\nlines", "a\\tb\\\\c");
  const std::vector<SheetRow> rows = SheetRows::ReadTsv(_dir / "rows.tsv");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "Two\nlines");
  EXPECT_EQ(rows[0][1], "a\tb\\c");
}

}  // namespace
