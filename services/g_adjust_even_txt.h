// The attribution token table: the app's milestone names and the tokens the attribution service issued for them,
// read from the text asset "GE_Android" (name and token on alternate lines, bare line feeds). It lives on an
// object of its own in the running scene, so a scene change drops it and the next use reads the file again.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/core/component.h"

namespace Max::Analytics {

class GAdjustEvenTxt : public platform::Component {
 public:
  // The table, made (with its object "GAdjustEvenTxt", which loads the file) on first use and again after its
  // object was destroyed.
  static GAdjustEvenTxt* Instance();

  // Event name -> token, as read from the file.
  std::map<std::string, std::string> TextDic;

  // Nothing: asking for Instance is what makes the table.
  void Hello() {}
  // The token of `key`, or nullopt when the file does not name it.
  std::optional<std::string> GetContentByKey(const std::string& key) const;
  // Fills TextDic from the file's pairs, stopping at the first empty or repeated name.
  void ReadTextToDic();
  // The same from a text (the file's whole content); `source` names it in errors.
  void ReadText(const std::string& text, const std::string& source);

  void Awake() override { ReadTextToDic(); }

  static constexpr const char* kTokenFile = "GE_Android";
};

}  // namespace Max::Analytics
