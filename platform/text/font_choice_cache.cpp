/*
 * Writes and reads a font choice as a text record of tab-separated lines. Save builds the whole
 * text in memory, stamping each path once, then renames a finished temporary file over the old
 * record. Load compares each stamp with the disk as it reads and fills the caller's choice only on
 * reaching the end line. Both must agree on the header, the key line and the field order, and face
 * lines must come before the role lines that index them.
 */
#include "platform/text/font_choice_cache.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr std::string_view kHeader = "pocket-puzzles font choice 1";

// size -1: the path does not exist (its later appearance makes the record stale).
struct Stamp {
  long long size = -1;
  long long mtimeNs = 0;
  bool operator==(const Stamp&) const = default;
};

Stamp StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  // Seconds and nanoseconds join into one count: 2 s and 5 ns give 2000000005.
  return {static_cast<long long>(st.st_size),
          static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

// Fields and lines are not escaped, so a string holding one of these characters would read back as
// something else.
bool Storable(std::string_view s) {
  return s.find_first_of("\t\n\r") == std::string_view::npos;
}

// Empty fields are kept: "a", two tabs and "b" give three fields. An empty line gives one empty
// field, so Load can always look at f[0].
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return out;
    start = tab + 1;
  }
}

// The whole string must be a number: "12x" stops at the x and fails.
bool ToInt(const std::string& s, long long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  return end && *end == '\0';
}

}  // namespace

std::string FontChoiceCache::Key(const std::array<std::string, FontLibrary::kRoleCount>& families) {
  std::string key;
  for (const std::string& family : families) key += family + "|";
  for (const char* name :
       {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
    const char* value = std::getenv(name);
    key += std::string(name) + "=" + (value ? value : "") + "|";
  }
  return key;
}

bool FontChoiceCache::Load(const std::filesystem::path& file, const std::string& key, FontChoice& out) {
  std::ifstream in(file);
  if (!in) return false;
  std::string line;
  if (!std::getline(in, line) || line != kHeader) return false;
  if (!std::getline(in, line) || line != "key\t" + key) return false;
  FontChoice choice;
  int roles = 0;
  while (std::getline(in, line)) {
    const std::vector<std::string> f = Fields(line);
    long long a = 0, b = 0;
    if (f[0] == "stamp" && f.size() == 4 && ToInt(f[2], a) && ToInt(f[3], b)) {
      // A path recorded as missing matches as long as it is still missing, since StampOf then
      // gives the same -1 and 0.
      if (!(StampOf(f[1]) == Stamp{a, b})) return false;
    } else if (f[0] == "face" && f.size() == 5 && ToInt(f[2], a) && (f[4] == "0" || f[4] == "1")) {
      choice.faces.push_back({f[1], static_cast<int>(a), f[3], f[4] == "1", false});
    } else if (f[0] == "role" && f.size() == 4 && ToInt(f[1], a) && a == roles && a < FontLibrary::kRoleCount) {
      // Here a equals roles, so the role lines run 0, 1, 2 and so on, with none repeated or
      // skipped.
      for (int bold = 0; bold < 2; ++bold) {
        long long face = 0;
        if (!ToInt(f[2 + bold], face) || face < kNoFace || face >= static_cast<long long>(choice.faces.size()))
          return false;
        choice.roleFaces[static_cast<std::size_t>(a)][static_cast<std::size_t>(bold)] = static_cast<FaceId>(face);
      }
      ++roles;
    } else if (f[0] == "missing" && f.size() == 3) {
      choice.missing.emplace_back(f[1], f[2]);
    } else if (f[0] == "end" && f.size() == 1) {
      if (roles != FontLibrary::kRoleCount) return false;
      out = std::move(choice);
      return true;
    } else {
      return false;
    }
  }
  return false;  // cut short: no end line
}

bool FontChoiceCache::Save(const std::filesystem::path& file, const std::string& key, const FontChoice& choice,
                           const std::vector<std::string>& dependsOn) {
  std::ostringstream out;
  out << kHeader << "\nkey\t" << key << "\n";
  bool storable = Storable(key);
  std::set<std::string> stamped;
  auto stamp = [&](const std::string& path) {
    // A regular face and its synthetic bold share a file, which needs only one stamp.
    if (!stamped.insert(path).second) return;
    storable = storable && Storable(path);
    const Stamp s = StampOf(path);
    out << "stamp\t" << path << "\t" << s.size << "\t" << s.mtimeNs << "\n";
  };
  for (const std::string& path : dependsOn) stamp(path);
  for (const FontFace& face : choice.faces) {
    stamp(face.file);
    storable = storable && Storable(face.file) && Storable(face.family);
    out << "face\t" << face.file << "\t" << face.index << "\t" << face.family << "\t" << (face.syntheticBold ? 1 : 0)
        << "\n";
  }
  for (int role = 0; role < FontLibrary::kRoleCount; ++role) {
    const auto& faces = choice.roleFaces[static_cast<std::size_t>(role)];
    out << "role\t" << role << "\t" << faces[0] << "\t" << faces[1] << "\n";
  }
  for (const auto& [family, message] : choice.missing) {
    storable = storable && Storable(family) && Storable(message);
    out << "missing\t" << family << "\t" << message << "\n";
  }
  out << "end\n";
  // Nothing on disk has been touched yet, so an older record stays as it was.
  if (!storable) return false;
  std::filesystem::path temp = file;
  // The process id keeps two running copies out of each other's temporary file. It lies beside the
  // target, so the rename stays in one folder and replaces the record in one step.
  temp += ".tmp" + std::to_string(::getpid());
  {
    std::ofstream f(temp, std::ios::trunc);
    if (!f) return false;
    f << out.str();
    // Flushing here shows a failed write, such as a full disk, before the rename can put a partial
    // record in place.
    if (!f.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (!ec) return true;
  std::filesystem::remove(temp, ec);
  return false;
}

}  // namespace platform
