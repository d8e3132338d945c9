// Driver commands that go through the window layer: touches, button clicks and screenshots.
#include "app/media_commands.h"

#include "platform/backend/frame_runner.h"
#include "platform/platform.h"
#include "platform/render/camera.h"
#include "platform/ui/selectable.h"

namespace app {

using Json = nlohmann::json;

namespace {

// The object a person would mean by `path`: among the roots of that name, the first whose match is active. A
// replayed level stands beside the copy it replaced, under the same name, until that one is destroyed.
platform::Object* FindTarget(std::string_view path) {
  // An active or missing first match settles the search; only an inactive one makes it worth
  // looking for an active namesake.
  platform::Object* first = platform::FindObjectByPath(path);
  if (!first || first->ActiveInHierarchy()) return first;
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // Splits at the first slash: "/Level/Board/A" gives the root name "Level" and the rest
  // "Board/A". Without a slash the whole path is the root name and the rest is empty.
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (platform::Object* root : platform::detail::LoadedRoots())
    if (!root->IsDestroyed() && root->Name() == rootName)
      if (platform::Object* found = root->Find(rest); found && found->ActiveInHierarchy()) return found;
  // With no active namesake the inactive match is returned, so tap_object can answer "is not
  // active" instead of "no object".
  return first;
}

}  // namespace

// Each handler returns an empty string on success and an error text otherwise. The lambdas deduce
// their return type, so plain literals are wrapped in std::string to agree with the other returns.
void AddMediaCommands(Driver& driver, platform::FrameRunner& runner) {
  driver.AddCommand("tap", [&runner](const Json& c) {
    float x = 0, y = 0;
    std::string error;
    if (!Driver::ReadPoint(c["tap"], x, y, error)) return "tap: " + error;
    runner.Tap({x, y});
    return std::string();
  });
  driver.AddCommand("drag", [&runner](const Json& c) {
    const Json& path = c["drag"];
    if (!path.is_array() || path.size() < 2) return std::string("drag: expected at least two points [[x, y], ...]");
    std::vector<platform::Vec2> points;
    // All points are read before the runner is called, so a bad one leaves no half-made drag. The
    // index in the message counts from 0.
    for (std::size_t i = 0; i < path.size(); ++i) {
      float x = 0, y = 0;
      std::string error;
      if (!Driver::ReadPoint(path[i], x, y, error)) return "drag: point " + std::to_string(i) + ": " + error;
      points.push_back({x, y});
    }
    double seconds = 0.3;
    if (c.contains("seconds")) {
      // The type test comes first because get<double>() throws on a non-number. The negated
      // comparison also refuses NaN.
      if (!c["seconds"].is_number() || !(c["seconds"].get<double>() >= 0) || c["seconds"].get<double>() > 600)
        return std::string("drag: \"seconds\" must be a number from 0 to 600");
      seconds = c["seconds"].get<double>();
    }
    runner.Drag(points, static_cast<float>(seconds));
    return std::string();
  });
  driver.AddCommand("tap_object", [&runner](const Json& c) {
    if (!c["tap_object"].is_string()) return std::string("tap_object: expected an object path");
    const std::string path = c["tap_object"].get<std::string>();
    platform::Object* o = FindTarget(path);
    if (!o) return "tap_object: no object at \"" + path + "\"";
    if (!o->ActiveInHierarchy()) return "tap_object: \"" + path + "\" is not active";
    // The runner gets only a screen point, so what lies there decides who receives the tap, which
    // need not be this object.
    const platform::Vec3 screen = platform::Camera::main()->WorldToScreenPoint(o->Position());
    runner.Tap({screen.x, screen.y});
    return std::string();
  });
  driver.AddCommand("click", [](const Json& c) {
    if (!c["click"].is_string()) return std::string("click: expected a button's object path");
    const std::string path = c["click"].get<std::string>();
    platform::Object* o = FindTarget(path);
    if (!o) return "click: no object at \"" + path + "\"";
    auto* button = o->GetComponent<platform::ui::Button>();
    if (!button) return "click: \"" + path + "\" has no Button";
    // Invoke below bypasses the pointer, so this test stands in for what a real touch would
    // require of the button. Whether something covers the button is not considered.
    if (!button->IsActiveAndEnabled() || !button->IsInteractable())
      return "click: the button \"" + path + "\" is not active or not interactable";
    button->onClick.Invoke();
    return std::string();
  });
  driver.AddCommand("screenshot", [&runner, &driver](const Json& c) {
    if (!c["screenshot"].is_string() || c["screenshot"].get<std::string>().empty())
      return std::string("screenshot: expected a file name");
    const std::string file = c["screenshot"].get<std::string>();
    std::string error;
    if (!runner.Screenshot(file, error)) return "screenshot: " + error;
    // Printed only after the runner reports success; a failure yields the error text alone.
    driver.Print("screenshot", {{"file", file}});
    return std::string();
  });
}

}  // namespace app
