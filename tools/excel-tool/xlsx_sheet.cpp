/*
 * Turns the first sheet of an .xlsx archive into rows of cell texts. ReadFirstSheet leads: it
 * opens the archive with ZipReader, follows the relationship parts from the package to the
 * workbook and on to the sheet and the shared strings, and runs an XmlHandler subclass over each
 * part through ParseXml. The shared strings have to be parsed before the sheet, because
 * SheetHandler looks an index up as its cell closes. Handlers report faults through a string that
 * ParseXml turns into an ExcelError once expat has returned.
 */
#include "tools/excel-tool/xlsx_sheet.h"

#include <charconv>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include <expat.h>
#include <zip.h>

namespace Tembrik::ToolUtil {

namespace fs = std::filesystem;

namespace {

// [SECTION] zip archive

class ZipReader {
 public:
  // Checks the path first, so a missing file or a folder gets a plain message instead of a libzip
  // one. When this throws, the destructor does not run, so zip_discard is not called on a null
  // handle.
  explicit ZipReader(const fs::path& file) : _label(file.string()) {
    std::error_code ec;
    if (!fs::exists(file, ec)) throw ExcelError(_label + ": no such file");
    if (!fs::is_regular_file(file, ec)) throw ExcelError(_label + ": not a file");
    int code = 0;
    _zip = zip_open(file.c_str(), ZIP_RDONLY, &code);
    if (!_zip) {
      zip_error_t error;
      zip_error_init_with_code(&error, code);
      // The text from zip_error_strerror belongs to `error`, so it is copied into a string before
      // zip_error_fini releases it.
      std::string reason = code == ZIP_ER_NOZIP ? "not a zip archive, so not an .xlsx workbook"
                                                : std::string("cannot be opened: ") + zip_error_strerror(&error);
      zip_error_fini(&error);
      throw ExcelError(_label + ": " + reason);
    }
  }
  ~ZipReader() { zip_discard(_zip); }
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  const std::string& Label() const { return _label; }

  // The part's bytes, or nothing when the archive has no such part (part names ignore case, as the format says).
  std::optional<std::string> Read(const std::string& name) const {
    const zip_int64_t index = zip_name_locate(_zip, name.c_str(), ZIP_FL_NOCASE);
    // Absence is a normal answer here; Require turns it into an error for parts the reader cannot
    // do without. An empty part gives an empty string instead.
    if (index < 0) return std::nullopt;
    zip_file_t* part = zip_fopen_index(_zip, static_cast<zip_uint64_t>(index), 0);
    if (!part) throw ExcelError(_label + ": " + name + " cannot be read: " + zip_strerror(_zip));
    std::string bytes;
    char buffer[1 << 16];
    zip_int64_t got = 0;
    // The declared size is not trusted: read until the end of the stream.
    while ((got = zip_fread(part, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(got));
    const bool failed = got < 0;
    std::string reason = failed ? zip_file_strerror(part) : "";
    zip_fclose(part);
    if (failed) throw ExcelError(_label + ": " + name + " cannot be read: " + reason);
    return bytes;
  }

  std::string Require(const std::string& name) const {
    std::optional<std::string> bytes = Read(name);
    if (!bytes) throw ExcelError(_label + ": the workbook has no part " + name);
    return std::move(*bytes);
  }

 private:
  std::string _label;
  zip_t* _zip = nullptr;
};

// [SECTION] XML

// Element and attribute names without their namespace prefix ("x:c" -> "c", "r:id" -> "id"): writers differ in the
// prefixes they choose, never in the local names.
std::string_view LocalName(const XML_Char* name) {
  std::string_view n(name);
  const std::size_t colon = n.rfind(':');
  return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

// expat passes attributes as name, value, name, value and ends the list with a null, hence the
// step of two. Returns the first match, upper and lower case being different; the pointer is good
// only during the callback, so handlers copy the value.
const XML_Char* Attribute(const XML_Char** attributes, std::string_view localName) {
  for (int i = 0; attributes[i]; i += 2)
    if (LocalName(attributes[i]) == localName) return attributes[i + 1];
  return nullptr;
}

// Receives the events of one part. expat may split the text of a single element over several Text
// calls, so an implementation has to append, not assign.
class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  virtual void Start(std::string_view name, const XML_Char** attributes) = 0;
  virtual void End(std::string_view name) = 0;
  virtual void Text(std::string_view text) = 0;
  // A fault found by a handler: parsing stops and the message is thrown once expat has returned (an exception must
  // not unwind through expat's C frames).
  std::string fault;
};

void ParseXml(const std::string& xml, const std::string& where, XmlHandler& handler) {
  std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"), &XML_ParserFree);
  if (!parser) throw ExcelError(where + ": out of memory for the XML parser");
  // expat takes plain C function pointers, so the lambdas below cannot capture; they reach the
  // parser and the handler through this struct. It may live on the stack because parsing ends
  // before the function returns.
  struct Context {
    XML_Parser parser;
    XmlHandler* handler;
  } context{parser.get(), &handler};
  XML_SetUserData(parser.get(), &context);
  XML_SetElementHandler(
      parser.get(),
      [](void* data, const XML_Char* name, const XML_Char** attributes) {
        auto* c = static_cast<Context*>(data);
        c->handler->Start(LocalName(name), attributes);
        // XML_FALSE makes the stop final. expat may still deliver an event after it, such as the
        // end of an empty element.
        if (!c->handler->fault.empty()) XML_StopParser(c->parser, XML_FALSE);
      },
      [](void* data, const XML_Char* name) {
        auto* c = static_cast<Context*>(data);
        c->handler->End(LocalName(name));
        if (!c->handler->fault.empty()) XML_StopParser(c->parser, XML_FALSE);
      });
  XML_SetCharacterDataHandler(parser.get(), [](void* data, const XML_Char* text, int length) {
    static_cast<Context*>(data)->handler->Text(std::string_view(text, static_cast<std::size_t>(length)));
  });
  const auto status = XML_Parse(parser.get(), xml.data(), static_cast<int>(xml.size()), XML_TRUE);
  // The handler's fault is looked at first: a stopped parser also returns an error status, which
  // the check below would report as malformed XML.
  if (!handler.fault.empty()) throw ExcelError(where + ": " + handler.fault);
  if (status != XML_STATUS_OK) {
    throw ExcelError(where + ": malformed XML at line " + std::to_string(XML_GetCurrentLineNumber(parser.get())) +
                     ": " + XML_ErrorString(XML_GetErrorCode(parser.get())));
  }
}

// [SECTION] package relationships

struct Relationship {
  std::string id;
  std::string type;
  std::string target;
};

class RelationshipsHandler final : public XmlHandler {
 public:
  std::vector<Relationship> found;
  void Start(std::string_view name, const XML_Char** attributes) override {
    if (name != "Relationship") return;
    const XML_Char* id = Attribute(attributes, "Id");
    const XML_Char* type = Attribute(attributes, "Type");
    const XML_Char* target = Attribute(attributes, "Target");
    if (id && type && target) found.push_back({id, type, target});
  }
  void End(std::string_view /*name*/) override {}
  void Text(std::string_view /*text*/) override {}
};

// "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
std::string RelationshipsPartOf(const std::string& part) {
  const fs::path p(part);
  return (p.parent_path() / "_rels" / (p.filename().string() + ".rels")).generic_string();
}

// A relationship's target, relative to the folder of its source part unless it starts with "/".
std::string ResolveTarget(const std::string& sourcePart, const std::string& target) {
  // From "xl/workbook.xml", the target "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml",
  // while "/xl/styles.xml" becomes "xl/styles.xml". Any ".." is folded away, since the archive is
  // searched by plain name.
  fs::path resolved =
      !target.empty() && target[0] == '/' ? fs::path(target.substr(1)) : fs::path(sourcePart).parent_path() / target;
  return resolved.lexically_normal().generic_string();
}

// A missing relationships part gives an empty list; ReadFirstSheet then keeps the usual workbook
// path, or fails when it finds no part for the sheet.
std::vector<Relationship> ReadRelationships(const ZipReader& zip, const std::string& relsPart) {
  RelationshipsHandler handler;
  if (std::optional<std::string> xml = zip.Read(relsPart)) ParseXml(*xml, zip.Label() + ": " + relsPart, handler);
  return handler.found;
}

// Only the end of the type URI is compared, as its beginning differs between the Transitional and
// Strict forms of the format.
bool TypeIs(const Relationship& r, std::string_view suffix) {
  return r.type.size() >= suffix.size() && r.type.compare(r.type.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// [SECTION] workbook, shared strings, sheet

class WorkbookHandler final : public XmlHandler {
 public:
  std::string firstSheetId;
  std::string firstSheetName;
  void Start(std::string_view name, const XML_Char** attributes) override {
    if (name != "sheet" || !firstSheetId.empty()) return;
    // This finds r:id, the key into the workbook's relationships; sheetId has another local name
    // and does not match.
    const XML_Char* id = Attribute(attributes, "id");
    const XML_Char* sheetName = Attribute(attributes, "name");
    if (!id) {
      fault = "the first sheet has no relationship id";
      return;
    }
    firstSheetId = id;
    firstSheetName = sheetName ? sheetName : "";
  }
  void End(std::string_view /*name*/) override {}
  void Text(std::string_view /*text*/) override {}
};

// The text of a string item (<si> or <is>): every <t>, rich text runs included, except phonetic guides (<rPh>),
// which are reading aids above the text and not part of it.
class StringItemText {
 public:
  void Start(std::string_view name) {
    // Two runs "ab" and "c" followed by a guide "x" give "abc": inside the guide _phonetic is 1,
    // so its t element does not switch _inText on.
    if (name == "rPh") ++_phonetic;
    if (name == "t" && _phonetic == 0) _inText = true;
  }
  void End(std::string_view name) {
    if (name == "rPh") --_phonetic;
    if (name == "t") _inText = false;
  }
  void Text(std::string_view text) {
    if (_inText) _text += text;
  }
  std::string Take() {
    // Hands over the text and resets all state, so one object serves item after item. The clear is
    // needed because a moved-from string has an unspecified value.
    std::string out = std::move(_text);
    _text.clear();
    _phonetic = 0;
    _inText = false;
    return out;
  }

 private:
  std::string _text;
  int _phonetic = 0;
  bool _inText = false;
};

class SharedStringsHandler final : public XmlHandler {
 public:
  std::vector<std::string> strings;
  void Start(std::string_view name, const XML_Char** /*attributes*/) override {
    if (name == "si") {
      _inItem = true;
      _item.Take();
    } else if (_inItem) {
      _item.Start(name);
    }
  }
  void End(std::string_view name) override {
    if (name == "si") {
      // An item without text is pushed as well: cells refer to strings by position, so skipping
      // one would shift those after it.
      strings.push_back(_item.Take());
      _inItem = false;
    } else if (_inItem) {
      _item.End(name);
    }
  }
  void Text(std::string_view text) override {
    if (_inItem) _item.Text(text);
  }

 private:
  StringItemText _item;
  bool _inItem = false;
};

// A number as text in its shortest form that reads back to the same value ("3.1400000000000001" -> "3.14",
// "1.0" -> "1"); text that is no number is kept as it is.
std::string NumberText(const std::string& stored) {
  double value = 0;
  const char* end = stored.data() + stored.size();
  auto [parsed, ec] = std::from_chars(stored.data(), end, value);
  // The whole string has to parse: "12 kg" stops at the space and is returned untouched, as are an
  // empty string and a number beyond the range of double.
  if (ec != std::errc() || parsed != end) return stored;
  char buffer[64];
  auto [written, wec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (wec != std::errc()) return stored;
  return std::string(buffer, written);
}

// Builds rows as a small state machine: flags tell which of sheetData, row, c, v and is are open,
// text gathers in _value or _inline, and EndCell makes the cell's text when the cell closes. A
// formula's source (the f element) sets no flag, so only its stored result is read.
class SheetHandler final : public XmlHandler {
 public:
  explicit SheetHandler(const std::vector<std::string>* sharedStrings) : _shared(sharedStrings) {}
  std::vector<XlsxRow> rows;

  void Start(std::string_view name, const XML_Char** attributes) override {
    if (name == "sheetData") {
      _inData = true;
    } else if (!_inData) {
      return;
    } else if (name == "row") {
      StartRow(attributes);
    } else if (name == "c" && _inRow) {
      StartCell(attributes);
    } else if (_inCell && name == "v") {
      _inValue = true;
    } else if (_inCell && name == "is") {
      _inInline = true;
    } else if (_inInline) {
      _inline.Start(name);
    }
  }

  void End(std::string_view name) override {
    if (name == "sheetData") {
      _inData = false;
    } else if (name == "row" && _inRow) {
      // A row without cells is kept too, as the next row without a number counts on from it.
      rows.push_back(std::move(_row));
      _row = XlsxRow{};
      _inRow = false;
    } else if (name == "c" && _inCell) {
      EndCell();
    } else if (name == "v") {
      _inValue = false;
    } else if (name == "is") {
      _inInline = false;
    } else if (_inInline) {
      _inline.End(name);
    }
  }

  void Text(std::string_view text) override {
    if (_inValue) _value += text;
    if (_inInline) _inline.Text(text);
  }

 private:
  void StartRow(const XML_Char** attributes) {
    _inRow = true;
    _row = XlsxRow{};
    // A row without a number follows the one before it: after row 7 it becomes 8, and at the top
    // of the sheet 1.
    _row.number = rows.empty() ? 1 : rows.back().number + 1;
    if (const XML_Char* r = Attribute(attributes, "r")) {
      int number = 0;
      const std::string_view text(r);
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
      if (ec != std::errc() || end != text.data() + text.size() || number < 1) {
        fault = "row number \"" + std::string(text) + "\" is not a number from 1";
        return;
      }
      _row.number = number;
    }
    _column = -1;
  }

  void StartCell(const XML_Char** attributes) {
    _inCell = true;
    _value.clear();
    // Drops inline text left by a cell of another type, since EndCell takes it only for
    // "inlineStr".
    _inline.Take();
    const XML_Char* type = Attribute(attributes, "t");
    _type = type ? type : "n";
    _reference.clear();
    if (const XML_Char* r = Attribute(attributes, "r")) {
      _reference = r;
      const int column = XlsxSheet::ColumnOfReference(_reference);
      if (column < 0) {
        fault = "row " + std::to_string(_row.number) + ": \"" + _reference + "\" is not a cell reference";
        return;
      }
      // The reference also sets the place of what follows: after C5 (column 2) a cell without a
      // reference lands in 3, column D.
      _column = column;
    } else {
      ++_column;  // a cell without a reference follows the one before it
    }
  }

  void EndCell() {
    _inCell = false;
    std::string text;
    if (_type == "s") {
      if (_value.empty()) return;
      std::size_t index = 0;
      auto [end, ec] = std::from_chars(_value.data(), _value.data() + _value.size(), index);
      // Without a shared strings part the count is 0, so every index is a fault. With 3 strings,
      // index 2 is the last one accepted.
      const std::size_t count = _shared ? _shared->size() : 0;
      if (ec != std::errc() || end != _value.data() + _value.size() || index >= count) {
        fault = "cell " + CellName() + ": shared string \"" + _value + "\" does not exist (the workbook has " +
                std::to_string(count) + ")";
        return;
      }
      text = (*_shared)[index];
    } else if (_type == "inlineStr") {
      text = _inline.Take();
    } else if (_type == "b") {
      text = _value == "1" ? "TRUE" : _value == "0" ? "FALSE" : _value;
    } else if (_type == "n") {
      text = NumberText(_value);
    } else {  // "str" (a formula's text), "e" (an error value such as #N/A), "d" (an ISO date): as stored
      text = _value;
    }
    // Empty texts are not stored, so a column missing from `cells` means either an absent cell or
    // an empty one.
    if (!text.empty()) _row.cells[_column] = std::move(text);
  }

  std::string CellName() const {
    return _reference.empty() ? "in row " + std::to_string(_row.number) + ", column " + std::to_string(_column + 1)
                              : _reference;
  }

  // Not owned, and nullptr when the workbook has no shared strings; the vector has to outlive the
  // handler.
  const std::vector<std::string>* _shared;
  XlsxRow _row;
  bool _inData = false;
  bool _inRow = false;
  bool _inCell = false;
  bool _inValue = false;
  bool _inInline = false;
  int _column = -1;
  std::string _type;
  std::string _reference;
  std::string _value;
  StringItemText _inline;
};

}  // namespace

int XlsxSheet::ColumnOfReference(const std::string& reference) {
  constexpr int kLastColumn = 16383;  // XFD
  int column = 0;
  std::size_t letters = 0;
  for (char ch : reference) {
    const char upper = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
    if (upper < 'A' || upper > 'Z') break;
    // Base 26 with digits 1 to 26 and no zero: "AB" gives 1 * 26 + 2 = 28, so column 27. "XFD"
    // gives 16384, so 16383, the last column allowed.
    column = column * 26 + (upper - 'A' + 1);
    // Tested at each letter, so a long run of letters ends here before `column` can overflow.
    if (column - 1 > kLastColumn) return -1;
    ++letters;
  }
  if (letters == 0) return -1;
  return column - 1;
}

std::vector<XlsxRow> XlsxSheet::ReadFirstSheet(const fs::path& file) {
  const ZipReader zip(file);
  const std::string& label = zip.Label();

  // The usual place, kept when the package relationships are missing or name no officeDocument.
  std::string workbookPart = "xl/workbook.xml";
  for (const Relationship& r : ReadRelationships(zip, "_rels/.rels"))
    if (TypeIs(r, "/officeDocument")) workbookPart = ResolveTarget("", r.target);

  WorkbookHandler workbook;
  ParseXml(zip.Require(workbookPart), label + ": " + workbookPart, workbook);
  if (workbook.firstSheetId.empty()) throw ExcelError(label + ": the workbook has no sheet");

  std::string sheetPart;
  std::string sharedPart;
  for (const Relationship& r : ReadRelationships(zip, RelationshipsPartOf(workbookPart))) {
    if (r.id == workbook.firstSheetId) sheetPart = ResolveTarget(workbookPart, r.target);
    if (TypeIs(r, "/sharedStrings")) sharedPart = ResolveTarget(workbookPart, r.target);
  }
  if (sheetPart.empty()) {
    throw ExcelError(label + ": the workbook names no part for its first sheet \"" + workbook.firstSheetName + "\"");
  }

  SharedStringsHandler shared;
  if (!sharedPart.empty()) ParseXml(zip.Require(sharedPart), label + ": " + sharedPart, shared);

  SheetHandler sheet(sharedPart.empty() ? nullptr : &shared.strings);
  ParseXml(zip.Require(sheetPart), label + ": " + sheetPart + " (sheet \"" + workbook.firstSheetName + "\")", sheet);
  return std::move(sheet.rows);
}

}  // namespace Tembrik::ToolUtil
