// Compile-time class names in the engine's dotted form: YX::TipsPanel -> "YX.TipsPanel", a class outside any
// namespace -> its bare name. Pools and templates are keyed by this name, so it must be the same everywhere.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace platform {
namespace detail {

template <class T>
constexpr std::string_view RawTypeName() {
  // g++: "constexpr std::string_view platform::detail::RawTypeName() [with T = YX::TipsPanel; std::string_view = ...]"
  // clang: "std::string_view platform::detail::RawTypeName() [T = YX::TipsPanel]"
  std::string_view s = __PRETTY_FUNCTION__;
  std::size_t start = s.find("T = ") + 4;
  std::size_t end = s.find_first_of(";]", start);
  s = s.substr(start, end - start);
  // Elaborated forms some compilers print.
  for (std::string_view prefix : {"class ", "struct "})
    if (s.substr(0, prefix.size()) == prefix) s.remove_prefix(prefix.size());
  return s;
}

template <class T>
constexpr std::size_t DottedLength() {
  std::string_view raw = RawTypeName<T>();
  std::size_t n = 0;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == ':' && i + 1 < raw.size() && raw[i + 1] == ':') ++i;
    ++n;
  }
  return n;
}

template <class T>
struct DottedName {
  static constexpr auto kValue = [] {
    std::array<char, DottedLength<T>() + 1> out{};
    std::string_view raw = RawTypeName<T>();
    std::size_t n = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == ':' && i + 1 < raw.size() && raw[i + 1] == ':') {
        out[n++] = '.';
        ++i;
      } else {
        out[n++] = raw[i];
      }
    }
    return out;
  }();
};

}  // namespace detail

// The dotted full name of T, computed at compile time.
template <class T>
constexpr std::string_view TypeNameOf() {
  return {detail::DottedName<T>::kValue.data(), detail::DottedName<T>::kValue.size() - 1};
}

}  // namespace platform
