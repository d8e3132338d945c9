/*
 * Keeps one process-wide list of registered values and swaps each for its mark in text and JSON.
 * Register keeps the list ordered, and both redaction paths end in RedactInto, which applies the
 * entries in that order. A process reset empties the list, so values must be registered again
 * afterwards.
 */
#include "platform/sdk/secrets.h"

#include <algorithm>
#include <vector>

#include "platform/core/process_state.h"

namespace platform::sdk {
namespace {
struct Secret {
  std::string name;
  std::string value;
  std::string mark;  // "<name>"
};
std::vector<Secret>& List() {
  static std::vector<Secret> list;
  return list;
}
const bool kReset = ProcessState::OnReset([] { Secrets::Clear(); });
}  // namespace

void Secrets::Register(std::string_view name, std::string_view value) {
  if (value.size() < 4) return;
  auto& list = List();
  // The first name wins: a value registered again under another name keeps its earlier mark.
  for (const Secret& s : list)
    if (s.value == value) return;
  list.push_back({std::string(name), std::string(value), "<" + std::string(name) + ">"});
  // Longest first, so a secret that contains another is replaced whole.
  std::stable_sort(list.begin(), list.end(),
                   [](const Secret& a, const Secret& b) { return a.value.size() > b.value.size(); });
}

std::string Secrets::Redact(std::string_view text) {
  std::string out;
  RedactInto(out, text);
  return out;
}

void Secrets::RedactInto(std::string& out, std::string_view text) {
  const std::size_t start = out.size();
  out += text;
  for (const Secret& s : List()) {
    // The search resumes behind the inserted mark, because a mark may contain the value itself:
    // with "bann" registered as "banner", searching "<banner>" again from its start would never
    // end.
    for (std::size_t at = out.find(s.value, start); at != std::string::npos; at = out.find(s.value, at + s.mark.size()))
      out.replace(at, s.value.size(), s.mark);
  }
}

// Rebuilds arrays and objects recursively; numbers, booleans and null come back unchanged.
nlohmann::ordered_json Secrets::RedactJson(const nlohmann::ordered_json& json) {
  if (List().empty()) return json;
  if (json.is_string()) return Redact(json.get_ref<const std::string&>());
  if (json.is_array()) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& e : json) out.push_back(RedactJson(e));
    return out;
  }
  if (json.is_object()) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [k, v] : json.items()) out[Redact(k)] = RedactJson(v);
    return out;
  }
  return json;
}

void Secrets::Clear() {
  List().clear();
}

}  // namespace platform::sdk
