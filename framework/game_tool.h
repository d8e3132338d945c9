// GameTool: helpers shared by the games. Skin and animation calls for both figure kinds (world and UI) with a
// registry of one-shot completion hooks; a seeded shuffle; arithmetic on arbitrarily long non-negative decimal
// numbers held as strings ("12345678901234567890.25") and their compact display form ("12.3K", "1.23M").
// Malformed numbers (anything but digits and at most one ".") are refused with std::invalid_argument. Main thread
// only.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class SkeletonAnimation;
class SkeletonGraphic;
}  // namespace platform

namespace YX {

class GameTool {
 public:
  GameTool() = delete;

  // Unit suffixes of NumFormat: symbol[0] is thousands, symbol[1] millions, and so on.
  static const std::array<std::string, 95> symbol;

  // Completion-hook registry of PlayRigAnimation: key -> the action that unsubscribes that hook.
  static std::map<std::string, std::function<void()>> mUnRegisterEventActions;

  // [SECTION] skeletal figures

  // Shows skin `name` at once (sets the starting skin and rebuilds the figure). A null figure is logged.
  static void SetRigSkin(platform::SkeletonAnimation* anim, std::string_view name);
  static void SetRigSkin(platform::SkeletonGraphic* anim, std::string_view name);

  // Plays `name` on track 0 (replacing what played there) and hooks the next completion report of the figure:
  // it runs `action` (when set) once and removes itself. Playing the same name on the same figure again replaces
  // the pending hook without running it. Returns false (logged, nothing changed) for a null figure or an
  // animation the figure does not have.
  static bool PlayRigAnimation(platform::SkeletonAnimation* anim, std::string_view name, bool isLoop,
                               std::function<void()> action = {});
  static bool PlayRigAnimation(platform::SkeletonGraphic* anim, std::string_view name, bool isLoop,
                               std::function<void()> action = {});

  // Unsubscribes the hook stored under `hashCode` without running its action; nothing for an unknown key.
  static void UnRegister(const std::string& hashCode);
  // Unsubscribes every stored hook and empties the registry.
  static void UnRegisterAll();

  // [SECTION] decimal strings

  // Whether the integer part of num1 is >= that of num2 (fractions ignored).
  static bool IsOrReduceStrings(std::string_view num1, std::string_view num2);
  // type 1: num1 + num2; any other type: num1 - num2 (num1 < num2 is refused with std::invalid_argument).
  static std::string AdditionString(std::string_view num1, std::string_view num2, int type);
  static std::string ProductString(std::string_view num1, std::string_view num2);
  // f to the power p: "1" for p 0, f itself for a negative p.
  static std::string PowString(std::string_view f, int p);
  // num1 / num2 by long division, at most ten significant steps; "0" when num2 is zero.
  static std::string Division(std::string_view num1, std::string_view num2);
  // Compact form: "999" stays, "1234" -> "1.23K", "12345" -> "12.3K", "123456" -> "123K". An integer part
  // longer than 288 digits is past the last unit: std::out_of_range.
  static std::string NumFormat(std::string_view _num);
  // Every number with a fraction cut to its integer part ("12.5K and 3.75" -> "12K and 3").
  static std::string Replace(std::string_view value);

  // [SECTION] shuffle

  // 0 .. length - 1 in random order (Fisher-Yates on platform::Random); a negative length is refused.
  static std::vector<int> RandomTheNum(int length);
};

}  // namespace YX
