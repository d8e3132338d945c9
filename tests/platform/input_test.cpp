#include "platform/input/input.h"

#include <optional>

#include <SDL.h>
#include <gmock/gmock.h>

#include "platform/backend/sdl_backend.h"
#include "platform/input/keyboard.h"
#include "platform/input/pointer_router.h"
#include "platform/ui/selectable.h"
#include "ui_fixture.h"

using namespace platform;
using testing_support::UiTest;

namespace {

class PressCounter : public Component {
 public:
  int presses = 0;
  void OnPointerDown() override { ++presses; }
};

class InputTest : public UiTest {
 protected:
  // A world object at `at` that the hit test finds within half a unit.
  Object* WorldTarget(Vec3 at) {
    Object* o = Object::Create("Thing");
    o->SetPosition(at);
    Ref<Object> ref = o;
    PointerRouter::SetWorldHitTest([ref](Vec2 p) -> Object* {
      Object* t = ref.Get();
      return t && Vec2::Distance(t->Position().XY(), p) <= 0.5f ? t : nullptr;
    });
    return o;
  }
};

TEST_F(InputTest, UiTakesThePressFirstAndTheWorldGetsItOnlyWhereNoUiIs) {
  Object* thing = WorldTarget({0, 0, 0});
  auto* counter = thing->AddComponent<PressCounter>();
  auto* second = thing->AddComponent<PressCounter>();
  auto* disabled = thing->AddComponent<PressCounter>();
  disabled->SetEnabled(false);
  ui::Image* img = AddImage("Button", {0, 0}, {100, 100});
  auto* button = img->GetObject()->AddComponent<ui::Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  runner->StepFrames(1);

  runner->Tap(Screen({0, 0}));  // the button lies over the object
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(counter->presses, 0);

  img->GetObject()->SetActive(false);
  runner->Tap(Screen({30, 0}));  // 0.3 units from it, nothing above
  EXPECT_EQ(counter->presses, 1);
  EXPECT_EQ(second->presses, 1);  // every live component of the object hears it
  EXPECT_EQ(disabled->presses, 0);

  // A group that lets touches through hands the press to the world as well.
  img->GetObject()->SetActive(true);
  img->GetObject()->AddComponent<ui::CanvasGroup>()->blocksRaycasts = false;
  runner->Tap(Screen({0, 0}));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(counter->presses, 2);
  EXPECT_FALSE(PointerRouter::IsPointerOverUI(Screen({0, 0})));

  // Nothing under the press: nobody hears it; a destroyed target is never called.
  runner->Tap(Screen({200, 300}));
  EXPECT_EQ(counter->presses, 2);
  Destroy(thing);
  runner->StepFrames(1);
  runner->Tap(Screen({0, 0}));
}

TEST_F(InputTest, PerFrameStateFollowsThePrimaryPointer) {
  struct Seen {
    bool down, held, up;
    Vec3 pos;
    int touches;
  };
  std::vector<Seen> seen;
  struct Probe : Component {
    std::vector<Seen>* out = nullptr;
    void Update() override {
      out->push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                      Input::mousePosition(), Input::touchCount()});
    }
  };
  Object::Create("Probe")->AddComponent<Probe>()->out = &seen;
  auto touch = [](PointerEventKind k, Vec2 p, int64_t id) { return PointerEvent{k, p, PointerSource::Touch, id}; };

  runner->Inject(touch(PointerEventKind::Down, {100, 200}, 7));
  runner->StepFrames(1);
  runner->Inject(touch(PointerEventKind::Down, {500, 500}, 9));  // a second finger: a touch, not the primary
  runner->Inject({PointerEventKind::Down, {5, 5}});              // nor can the mouse take over
  runner->Inject(touch(PointerEventKind::Move, {110, 210}, 7));
  runner->StepFrames(1);
  runner->Inject(touch(PointerEventKind::Up, {110, 210}, 7));
  runner->StepFrames(1);
  runner->Inject(touch(PointerEventKind::Up, {500, 500}, 9));
  runner->StepFrames(1);

  ASSERT_EQ(seen.size(), 4u);
  EXPECT_TRUE(seen[0].down && seen[0].held && !seen[0].up);
  EXPECT_EQ(seen[0].pos, (Vec3{100, 200, 0}));
  EXPECT_EQ(seen[0].touches, 1);
  EXPECT_TRUE(!seen[1].down && seen[1].held);
  EXPECT_EQ(seen[1].pos, (Vec3{110, 210, 0}));
  EXPECT_EQ(seen[1].touches, 2);
  EXPECT_TRUE(seen[2].up && !seen[2].held);
  EXPECT_EQ(seen[2].touches, 2);                               // the lifted finger still shows in its last frame
  EXPECT_TRUE(!seen[3].down && !seen[3].held && !seen[3].up);  // the other finger's release is not the pointer's
  EXPECT_EQ(seen[3].touches, 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: a default touch

  LogCapture log;
  Input::QueueEvent({PointerEventKind::Down, {NAN, 1}});
  EXPECT_EQ(log.Errors("non-finite"), 1);
}

TEST(SdlEventTest, MouseAndSyntheticTouchGiveOneEventEach) {
  Display display(360, 667);  // half size: window px are half design px
  SDL_Event mouse{};
  mouse.type = SDL_MOUSEBUTTONDOWN;
  mouse.button.button = SDL_BUTTON_LEFT;
  mouse.button.x = 180;
  mouse.button.y = 100;
  mouse.button.which = 0;
  SDL_Event mouseFromTouch = mouse;
  mouseFromTouch.button.which = SDL_TOUCH_MOUSEID;
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.touchId = 1;
  finger.tfinger.fingerId = 3;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  SDL_Event touchFromMouse = finger;
  touchFromMouse.tfinger.touchId = SDL_MOUSE_TOUCHID;
  SDL_Event right = mouse;
  right.button.button = SDL_BUTTON_RIGHT;

  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<PointerSource> expected;
  };
  const Case cases[] = {
      {"a real click and the touch SDL made from it", {mouse, touchFromMouse}, {PointerSource::Mouse}},
      {"a real touch and the click SDL made from it", {finger, mouseFromTouch}, {PointerSource::Touch}},
      {"the right button is not the pointer", {right}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<PointerSource> got;
    for (const SDL_Event& e : c.events) {
      PointerEvent p;
      if (TranslateSdlEvent(e, display, p)) got.push_back(p.source);
    }
    EXPECT_EQ(got, c.expected);
  }
  PointerEvent p;
  ASSERT_TRUE(TranslateSdlEvent(mouse, display, p));
  EXPECT_EQ(p.position, (Vec2{360, 200}));
  ASSERT_TRUE(TranslateSdlEvent(finger, display, p));
  EXPECT_EQ(p.position, (Vec2{360, 333.5f}));
  EXPECT_EQ(p.id, 3);
}

// The desktop shell's keys and window changes: presses count once (no repeats), Enter only with Alt, and a focus
// change is not a trip to the background.
TEST(SdlShellEvents, KeysAndWindowChangesTheShellActsOn) {
  auto key = [](SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0, Uint32 type = SDL_KEYDOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
  };
  auto window = [](SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    return e;
  };
  struct Case {
    const char* what;
    SDL_Event event;
    std::optional<ShellEvent> want;
  } cases[] = {
      {"Esc", key(SDLK_ESCAPE), ShellEvent::Back},
      {"a phone's back key", key(SDLK_AC_BACK), ShellEvent::Back},
      {"Esc held down", key(SDLK_ESCAPE, KMOD_NONE, 1), std::nullopt},
      {"Esc let go", key(SDLK_ESCAPE, KMOD_NONE, 0, SDL_KEYUP), std::nullopt},
      {"F11", key(SDLK_F11), ShellEvent::ToggleFullscreen},
      {"Alt+Enter", key(SDLK_RETURN, KMOD_LALT), ShellEvent::ToggleFullscreen},
      {"Alt+keypad Enter", key(SDLK_KP_ENTER, KMOD_RALT), ShellEvent::ToggleFullscreen},
      {"Enter alone", key(SDLK_RETURN), std::nullopt},
      {"another key", key(SDLK_a), std::nullopt},
      {"minimised", window(SDL_WINDOWEVENT_MINIMIZED), ShellEvent::Minimised},
      {"restored", window(SDL_WINDOWEVENT_RESTORED), ShellEvent::Restored},
      {"moved", window(SDL_WINDOWEVENT_MOVED), ShellEvent::Moved},
      {"resized", window(SDL_WINDOWEVENT_SIZE_CHANGED), ShellEvent::Resized},
      {"focus lost", window(SDL_WINDOWEVENT_FOCUS_LOST), std::nullopt},
      {"focus gained", window(SDL_WINDOWEVENT_FOCUS_GAINED), std::nullopt},
  };
  for (const Case& c : cases) {
    ShellEvent got{};
    const bool translated = TranslateShellEvent(c.event, got);
    EXPECT_EQ(translated, c.want.has_value()) << c.what;
    if (translated && c.want) {
      EXPECT_EQ(got, *c.want) << c.what;
    }
  }
}

// Keys reach the game at the start of the next frame, like the pointer; a press and release inside one frame
// shows as both, a release whose press this process never saw is ignored.
TEST_F(InputTest, KeysTakeEffectInTheNextFrame) {
  struct Frame {
    std::vector<std::pair<const char*, bool>> queued;
    bool down, held, up;
  };
  const Frame frames[] = {
      {{{"Escape", true}}, true, true, false},   {{}, false, true, false},
      {{{"Escape", true}}, false, true, false},  // already down: no second press
      {{{"Escape", false}}, false, false, true}, {{{"Escape", true}, {"Escape", false}}, true, false, true},
      {{{"F11", false}}, false, false, false},
  };
  int n = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE("frame " + std::to_string(n++));
    for (const auto& [name, down] : f.queued) Keyboard::QueueEvent(name, down);
    if (n == 1) {
      EXPECT_FALSE(Keyboard::GetKey("Escape"));  // queued, not applied before the frame
    }
    runner->StepFrames(1);
    EXPECT_EQ(Keyboard::GetKeyDown("Escape"), f.down);
    EXPECT_EQ(Keyboard::GetKey("Escape"), f.held);
    EXPECT_EQ(Keyboard::GetKeyUp("Escape"), f.up);
    EXPECT_FALSE(Keyboard::GetKeyUp("F11"));
  }
}

}  // namespace
