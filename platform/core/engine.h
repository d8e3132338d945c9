// The engine's frame loop and object lifecycle. One frame, in this fixed order:
//   main-thread queue -> input -> physics step and trigger contacts -> pointer events -> Update -> routines
//   -> invokes -> tweens -> LateUpdate -> drawing -> destroys due -> scene load.
// The engine owns the time of a frame: the backend passes the real delta in, nothing here reads a clock.
// Subsystems above the core (physics, input, tweens, drawing) hook into their phase with AddSystem.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/routine.h"

namespace platform {

class Object;
class Component;
class Scene;

enum class FramePhase : uint8_t { Input, Physics, Pointer, Tweens, Draw, FrameEnd, kCount };

class Engine {
 public:
  // Runs one frame of `realDeltaSeconds` (game time advances by that times Time::timeScale).
  static void Step(float realDeltaSeconds);
  // Runs `frames` frames of Time::fixedStep.
  static void StepFrames(int frames);
  // Steps fixed frames until `seconds` of real time have passed (at least one frame when seconds > 0).
  static void StepSeconds(double seconds);

  // Tells every live component that the app was paused (sent to the background) or resumed.
  static void SendApplicationPause(bool paused);

  // Adds `fn` to `phase`, after those added before. Returns an id for RemoveSystem.
  static int AddSystem(FramePhase phase, std::function<void()> fn);
  static void RemoveSystem(int id);

  // Called (before its memory goes) for every object being destroyed, children first; lets subsystems drop
  // their own state for it.
  static int AddDestroyListener(std::function<void(Object&)> fn);
  static void RemoveDestroyListener(int id);

  // Destroys every object of every scene without running hooks and drops all routines and invokes: the engine
  // part of starting "a new process". Run by ProcessState::Reset.
  static void ResetForNewProcess();

  // Counts, for tests and benchmarks.
  static std::size_t LiveComponentCount();
  static std::size_t RoutineCount();
  static std::size_t InvokeCount();

  // [SECTION] used by Object, Component and Scene
  static void OnAttached(Component& c);
  static void OnActivation(Object& root, bool active);
  static void OnComponentEnabled(Component& c, bool enabled);
  static void QueueDestroy(Object* obj, Component* c, float delaySeconds);
  static void DestroyNow(Object& obj);
  static void DestroyNow(Component& c);
  static uint64_t NextInstanceId();
  static Scene& ActiveScene();
  static Scene& KeptScene();
  static void RequestSceneLoad(int buildIndex);
  static uint64_t StartRoutine(Component& owner, Routine routine);
  static void StopRoutine(Component& owner, uint64_t id);
  static void StopAllRoutines(Component& owner);
  static void AddInvoke(Component& owner, std::string name, std::function<void()> fn, float delay, float rate);
  static void CancelInvoke(Component& owner, const std::string* name);
  static bool IsInvoking(const Component& owner, std::string_view name);
};

}  // namespace platform
