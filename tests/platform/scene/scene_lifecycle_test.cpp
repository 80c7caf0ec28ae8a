/*
 * Builds small scenes in code, advances them by whole frames and checks which component and system
 * hooks ran and in what order. Fixture tests go through LoadScene, then SetSteps, then StepFrames;
 * the recorders and systems append to one shared log that g_events points to, and many tests clear
 * it after setup so that only the part under test is compared. The plain TEST cases construct
 * components or a Scene directly and check class queries, transforms, active state, names and
 * lookup without stepping a frame. There g_events is null, so recorders stay silent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/scene/object_recycler.h"
#include "platform/scene/scene.h"
#include "support/scene_fixture.h"

namespace platform {
namespace {

// Points at the running fixture's events vector and is null outside a fixture test. It is a global
// because components and systems are built by the scene and have no other route to the test.
std::vector<std::string>* g_events = nullptr;

// Records every hook it receives as "<name>:<hook>".
class Recorder : public Component {
 public:
  explicit Recorder(std::string label) : label_(std::move(label)) {}
  const char* TypeName() const override { return "Recorder"; }
  void OnCreate() override { Record("create"); }
  void OnEnable() override { Record("enable"); }
  void OnStart() override { Record("start"); }
  void OnPhysicsStep() override { Record("physics"); }
  void OnFrame() override {
    // Recorded before the throw, so a throwing recorder still leaves its frame event in the log.
    Record("frame");
    if (throwOnFrame) throw std::runtime_error("boom from " + label_);
  }
  void OnLateFrame() override { Record("late"); }
  void OnDisable() override { Record("disable"); }
  void OnDestroy() override { Record("destroy"); }
  bool throwOnFrame = false;

 private:
  void Record(const char* hook) {
    // The null check lets recorders live in scenes without the fixture, and drops hooks that run
    // after TearDown has cleared the pointer.
    if (g_events) g_events->push_back(label_ + ":" + hook);
  }
  std::string label_;
};

class SceneLifecycleTest : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    g_events = &events;
  }
  // The events vector dies with the test object, so the pointer must be gone before a later hook
  // could write through it.
  void TearDown() override { g_events = nullptr; }
  std::vector<std::string> events;
};

// A template built in code: a root with one recorder and a child with another.
class PairTemplate : public SceneTemplate {
 public:
  // Sets no positions: the pose comes from the caller of Spawn, and the child keeps a zero offset
  // from the root. The root's recorder is added before the child's, which is the order the spawn
  // test expects in the log.
  SceneObject& Build(Scene& scene, Transform* parent) const override {
    SceneObject& root = scene.CreateObject("pair", parent);
    root.AddComponent<Recorder>("spawnRoot");
    SceneObject& child = scene.CreateObject("child", &root.GetTransform());
    child.AddComponent<Recorder>("spawnChild");
    return root;
  }
};

TEST_F(SceneLifecycleTest, AllCreationStepsOfALoadRunBeforeAnyFirstActivation) {
  LoadScene([](Scene& scene) {
    scene.CreateObject("a").AddComponent<Recorder>("a");
    scene.CreateObject("b").AddComponent<Recorder>("b");
  });
  // Creation and enabling are two separate passes over the loaded objects, so b is created before
  // a is enabled. No start appears yet, because starting waits for the first frame.
  EXPECT_EQ(events, (std::vector<std::string>{"a:create", "b:create", "a:enable", "b:enable"}));
  events.clear();
  // The first value is the frame length and the second the physics step. With both equal, one
  // frame holds exactly one physics step, which keeps the expected list short.
  SetSteps(0.02f, 0.02f);
  StepFrames(1);
  // Each stage runs across all components before the next stage begins; a does not run through its
  // own hooks before b gets a turn.
  EXPECT_EQ(events, (std::vector<std::string>{"a:start", "b:start", "a:physics", "b:physics",
                                              "a:frame", "b:frame", "a:late", "b:late"}));
}

TEST_F(SceneLifecycleTest, SpawnRunsCreationDuringTheCallAndStartBeforeFirstTick) {
  LoadScene([](Scene&) {});
  SetSteps(0.02f, 0.02f);
  // Stepping a frame first puts the scene past its load, so the spawn below happens in a running
  // scene.
  StepFrames(1);
  SceneObject& spawned = ActiveScene().Spawn(PairTemplate(), Vec3(1, 2, 3), math::Identity());
  // Checked before any further frame is stepped, so these four hooks must have run inside Spawn
  // itself, with the whole hierarchy created before any of it is enabled.
  EXPECT_EQ(events, (std::vector<std::string>{"spawnRoot:create", "spawnChild:create",
                                              "spawnRoot:enable", "spawnChild:enable"}));
  EXPECT_EQ(spawned.GetTransform().Position(), Vec3(1, 2, 3));
  // The child has no local offset, so it shares the world position given to the root.
  EXPECT_EQ(spawned.GetTransform().Child(0)->Position(), Vec3(1, 2, 3));
  events.clear();
  StepFrames(1);
  // A fatal check, since the two lines below index into the vector. Later entries are ticks, which
  // this test leaves open.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[0], "spawnRoot:start");
  EXPECT_EQ(events[1], "spawnChild:start");
}

TEST_F(SceneLifecycleTest, InactiveObjectsAndDisabledComponentsGetNoHooks) {
  Recorder* disabled = nullptr;
  SceneObject* inactive = nullptr;
  LoadScene([&](Scene& scene) {
    inactive = &scene.CreateObject("inactive");
    inactive->SetActive(false);
    inactive->AddComponent<Recorder>("inactive");
    SceneObject& child = scene.CreateObject("childOfInactive", &inactive->GetTransform());
    child.AddComponent<Recorder>("childOfInactive");
    disabled = &scene.CreateObject("disabled").AddComponent<Recorder>("disabled");
    // Disabling right after AddComponent is early enough to suppress even the create hook, because
    // a load holds creation back until the builder has finished.
    disabled->SetEnabled(false);
  });
  SetSteps(0.02f, 0.02f);
  StepFrames(2);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty vector.
  EXPECT_TRUE(events.empty()) << events.front();
  // Activating later runs creation, enable, then start before the next tick.
  inactive->SetActive(true);
  // Unlike a load, activation finishes one object before going to the next: the parent is created
  // and enabled before the child is created.
  EXPECT_EQ(events, (std::vector<std::string>{"inactive:create", "inactive:enable",
                                              "childOfInactive:create", "childOfInactive:enable"}));
  events.clear();
  disabled->SetEnabled(true);
  EXPECT_EQ(events, (std::vector<std::string>{"disabled:create", "disabled:enable"}));
  inactive->SetActive(false);
  EXPECT_EQ(events.back(), "childOfInactive:disable");
}

TEST_F(SceneLifecycleTest, ACreatedComponentThatWaitedFramesForActivationStartsBeforeItsFirstTick) {
  // Each case pairs a way to pause a component with the way to undo it: its own enabled flag, or
  // the active state of an object above it. The lambdas capture nothing, so they convert to the
  // plain function pointers held here.
  struct Case {
    const char* name;
    void (*pause)(SceneObject& holder, Recorder& waiting);
    void (*resume)(SceneObject& holder, Recorder& waiting);
  };
  const Case cases[] = {
      {"disabled, then enabled", [](SceneObject&, Recorder& r) { r.SetEnabled(false); },
       [](SceneObject&, Recorder& r) { r.SetEnabled(true); }},
      {"parent deactivated, then activated", [](SceneObject& h, Recorder&) { h.SetActive(false); },
       [](SceneObject& h, Recorder&) { h.SetActive(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* holder = nullptr;
    Recorder* waiting = nullptr;
    LoadScene([&](Scene& scene) {
      holder = &scene.CreateObject("holder");
      SceneObject& child = scene.CreateObject("child", &holder->GetTransform());
      waiting = &child.AddComponent<Recorder>("waiting");
      // A second component that starts and ticks normally while the first one waits.
      scene.CreateObject("other").AddComponent<Recorder>("other");
    });
    // The load has already created and enabled the component, but no frame has run, so it is
    // paused exactly between enable and start.
    c.pause(*holder, *waiting);
    SetSteps(0.02f, 0.02f);
    StepFrames(3);
    events.clear();
    c.resume(*holder, *waiting);
    StepFrames(1);
    const auto at = [this](const char* event) { return std::find(events.begin(), events.end(), event); };
    // Fatal when the start is missing: the search would return end(), and the order comparison
    // below would say nothing useful.
    ASSERT_NE(at("waiting:start"), events.end());
    EXPECT_LT(at("waiting:start"), at("waiting:physics"));
    EXPECT_EQ(std::count(events.begin(), events.end(), "waiting:start"), 1);
    events.clear();
  }
}

// Components created and then paused before they started wait in the start queue over frames
// in which other components start; once woken they start in queue order, ahead of newer ones.
TEST_F(SceneLifecycleTest, WaitingComponentsStartInQueueOrderAheadOfNewerOnesWhenWoken) {
  SceneObject* holder = nullptr;
  Recorder* disabled = nullptr;
  LoadScene([&](Scene& scene) {
    holder = &scene.CreateObject("holder");
    holder->AddComponent<Recorder>("a");
    disabled = &scene.CreateObject("b").AddComponent<Recorder>("b");
  });
  holder->SetActive(false);
  disabled->SetEnabled(false);
  SetSteps(0.02f, 0.02f);
  StepFrames(3);
  // Starts during the next two frames, so the start queue is processed while a and b stay in it.
  // This is also why c is missing from the expected starts.
  ActiveScene().CreateObject("c").AddComponent<Recorder>("c");
  StepFrames(2);
  ActiveScene().CreateObject("d").AddComponent<Recorder>("d");
  // b is woken before a on purpose. The expected order is still a, b, d, which shows that the
  // place in the queue decides, not the moment of waking.
  disabled->SetEnabled(true);
  holder->SetActive(true);
  events.clear();
  StepFrames(1);
  std::vector<std::string> starts;
  // The frame also records ticks for all four components, so only the start events are kept for
  // the comparison.
  std::copy_if(events.begin(), events.end(), std::back_inserter(starts),
               [](const std::string& event) { return event.ends_with(":start"); });
  EXPECT_EQ(starts, (std::vector<std::string>{"a:start", "b:start", "d:start"}));
}

// A component destroyed while it waits in the start queue leaves the queue at the queue's next
// run, so its copy may be taken back for reuse from then on.
TEST_F(SceneLifecycleTest, AWaitingComponentDestroyedLeavesTheStartQueueAtItsNextRun) {
  SceneObject* waiting = nullptr;
  LoadScene([&](Scene& scene) {
    waiting = &scene.CreateObject("waiting");
    waiting->AddComponent<Recorder>("waiting");
  });
  waiting->SetActive(false);
  SetSteps(0.02f, 0.02f);
  StepFrames(3);
  ActiveScene().CreateObject("newer").AddComponent<Recorder>("newer");
  StepFrames(1);
  // The pointer is stored before the destroy because the recycler is asked about this same object
  // afterwards, once it is no longer part of the scene.
  SceneObject* const copy[] = {waiting};
  ActiveScene().DestroyImmediate(*waiting);
  // No frame has run since the destroy, so the start queue still holds the dead component and the
  // object must not be reused yet.
  EXPECT_EQ(ObjectRecycler::Check(ActiveScene(), copy), ObjectRecycler::Verdict::NotYet);
  ActiveScene().CreateObject("newest").AddComponent<Recorder>("newest");
  StepFrames(1);
  EXPECT_EQ(ObjectRecycler::Check(ActiveScene(), copy), ObjectRecycler::Verdict::Ready);
}

// Scene systems that override the step or frame-end hooks, publicly or not, and one that
// overrides neither.
class SteppingSystem : public SceneSystem {
 public:
  explicit SteppingSystem(Scene&) {}
  // Writes through g_events without a null check, so the systems that record can be stepped only
  // inside a fixture test.
  void StepPhysics(float) override { g_events->push_back("stepping:step"); }
  void EndFrame() override { g_events->push_back("stepping:end"); }
};
class HiddenEndSystem : public SceneSystem {
 public:
  explicit HiddenEndSystem(Scene&) {}

 private:
  // Private access does not stop a virtual call made through the base class. Finding out which
  // hooks a system overrides must therefore not depend on being able to name the member.
  void EndFrame() override { g_events->push_back("hidden:end"); }
};
class IdleSystem : public SceneSystem {
 public:
  explicit IdleSystem(Scene&) {}
};

TEST_F(SceneLifecycleTest, SystemsGetTheStepAndFrameEndHooksTheyOverrideInCreationOrder) {
  LoadScene([](Scene& scene) {
    scene.System<HiddenEndSystem>();
    scene.System<IdleSystem>();
    scene.System<SteppingSystem>();
  });
  SetSteps(0.02f, 0.02f);
  events.clear();
  StepFrames(1);
  // The physics step comes before both frame ends. Among the ends, hidden precedes stepping
  // because it was created first, and IdleSystem adds nothing.
  EXPECT_EQ(events, (std::vector<std::string>{"stepping:step", "hidden:end", "stepping:end"}));
}

// Classes that override tick hooks in the ways components do.
class NoTicks : public Component {};
class FrameOnly : public Component {
 public:
  void OnFrame() override { ++frames; }
  int frames = 0;
};
// Declares no hook itself, so detection has to notice an override that comes from a base class
// between it and Component.
class InheritsFrame : public FrameOnly {};
class HiddenLateFrame : public Component {
 public:
  int lateFrames = 0;

 private:
  void OnLateFrame() override { ++lateFrames; }
};

TEST_F(SceneLifecycleTest, OnlyOverriddenTickHooksCountAsUsedAndAllOfThemTick) {
  using Hooks = ComponentClass::TickHooks;
  // Compares field by field. The expected braces below list physics step, frame and late frame, in
  // that order.
  const auto same = [](Hooks a, Hooks b) {
    return a.physicsStep == b.physicsStep && a.frame == b.frame && a.lateFrame == b.lateFrame;
  };
  EXPECT_TRUE(same(ComponentClass::TickHooksOf<NoTicks>(), {false, false, false}));
  EXPECT_TRUE(same(ComponentClass::TickHooksOf<FrameOnly>(), {false, true, false}));
  EXPECT_TRUE(same(ComponentClass::TickHooksOf<InheritsFrame>(), {false, true, false}));
  EXPECT_TRUE(same(ComponentClass::TickHooksOf<HiddenLateFrame>(), {false, false, true}));
  EXPECT_TRUE(same(ComponentClass::TickHooksOf<Recorder>(), {true, true, true}));

  InheritsFrame* inherits = nullptr;
  HiddenLateFrame* hidden = nullptr;
  LoadScene([&](Scene& scene) {
    SceneObject& object = scene.CreateObject("ticking");
    object.AddComponent<NoTicks>();
    inherits = &object.AddComponent<InheritsFrame>();
    hidden = &object.AddComponent<HiddenLateFrame>();
  });
  SetSteps(0.02f, 0.02f);
  StepFrames(3);
  // One count per frame, so the inherited hook is registered once. The private late hook below
  // must reach the same total.
  EXPECT_EQ(inherits->frames, 3);
  EXPECT_EQ(hidden->lateFrames, 3);
}

// A list of classes counts a component that is any of them, through base classes too, and keeps
// its answers apart from those of other lists and of single classes; asked again (from the
// learned table) it answers the same.
TEST(ComponentClassQuery, IsOneOfCountsAnyListedClassOrItsDerivedClasses) {
  // These components belong to no scene or object, so the answers can depend only on their class.
  NoTicks none;
  FrameOnly frameOnly;
  InheritsFrame inherits;
  HiddenLateFrame hidden;
  struct Case {
    Component* component;
    bool frameOrHidden;
    bool hiddenOnly;
  };
  const Case cases[] = {
      {&none, false, false},
      {&frameOnly, true, false},
      {&inherits, true, false},
      {&hidden, true, true},
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "pass " << pass << " " << typeid(*c.component).name());
      // The extra parentheses keep the comma between the template arguments from splitting the
      // macro's arguments.
      EXPECT_EQ((ComponentClass::IsOneOf<FrameOnly, HiddenLateFrame>(*c.component)), c.frameOrHidden);
      EXPECT_EQ(ComponentClass::IsOneOf<HiddenLateFrame>(*c.component), c.hiddenOnly);
      // The expected value is derived from the two columns: in the list but not a HiddenLateFrame
      // means a FrameOnly. That gives true for frameOnly and inherits, and false for none (not in
      // the list) and hidden (in both).
      EXPECT_EQ(ComponentClass::As<FrameOnly>(*c.component) != nullptr,
                c.frameOrHidden && !c.hiddenOnly);
    }
  }
}

// Ticks OnFrame until told to rest, and leaves the list from inside its own hook.
class Resting : public Component {
 public:
  void OnFrame() override {
    ++frames;
    // Stops after counting, so the call that leaves the list is itself included in frames. The
    // scene must cope with an entry leaving while that hook is being run.
    if (restNow) StopTicking(Tick::Frame);
  }
  void Wake() { ResumeTicking(Tick::Frame); }
  bool Awake() const { return Ticking(Tick::Frame); }
  int frames = 0;
  bool restNow = false;
};

TEST_F(SceneLifecycleTest, AComponentLeavesAHookUntilWokenWhateverItsEnabledStateMeanwhile) {
  Resting* resting = nullptr;
  LoadScene([&](Scene& scene) { resting = &scene.CreateObject("resting").AddComponent<Resting>(); });
  SetSteps(0.02f, 0.02f);
  StepFrames(2);
  EXPECT_EQ(resting->frames, 2);

  resting->restNow = true;
  // Only the first of these three frames calls OnFrame, which takes the count from 2 to 3 and then
  // stops it.
  StepFrames(3);
  EXPECT_EQ(resting->frames, 3) << "the call that stops is the last";
  EXPECT_FALSE(resting->Awake());

  // Enabling again does not bring the hook back.
  resting->SetEnabled(false);
  resting->SetEnabled(true);
  StepFrames(2);
  EXPECT_EQ(resting->frames, 3);

  // Cleared before waking; otherwise the next OnFrame would put the component straight back to
  // rest.
  resting->restNow = false;
  resting->Wake();
  resting->Wake();  // a second wake adds no second entry
  StepFrames(2);
  // Two frames on top of 3 give 5. A duplicate entry from the second wake would have given 7.
  EXPECT_EQ(resting->frames, 5);

  // Woken while disabled, it ticks once enabled.
  resting->restNow = true;
  // This frame counts to 6 and puts the component to rest again, ready for a wake while disabled.
  StepFrames(1);
  resting->restNow = false;
  resting->SetEnabled(false);
  resting->Wake();
  StepFrames(1);
  // The wake alone does not tick a disabled component, so the count stays at 6 until it is
  // enabled; two more frames then give 8.
  EXPECT_EQ(resting->frames, 6);
  resting->SetEnabled(true);
  StepFrames(2);
  EXPECT_EQ(resting->frames, 8);
}

TEST_F(SceneLifecycleTest, DestroyIsDeferredToFrameEndAndRefsTurnAbsentButReadable) {
  SceneObject* victim = nullptr;
  Recorder* recorder = nullptr;
  LoadScene([&](Scene& scene) {
    victim = &scene.CreateObject("victim");
    recorder = &victim->AddComponent<Recorder>("victim");
  });
  SetSteps(0.02f, 0.02f);
  StepFrames(1);
  // Both refs are taken while the object is alive, so the test can watch them change from present
  // to absent.
  Ref<Recorder> ref(recorder);
  Ref<SceneObject> objectRef(victim);
  ActiveScene().Destroy(*victim);
  EXPECT_TRUE(ref);  // still present until the frame ends
  events.clear();
  StepFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(objectRef);
  EXPECT_EQ(objectRef->Name(), "victim");  // the record stays readable
  // A ref to a destroyed component compares equal to one that was never set, so callers need only
  // one test for absence.
  EXPECT_TRUE(ref == Ref<Recorder>());
  EXPECT_EQ(events.back(), "victim:destroy");
  EXPECT_EQ(ActiveScene().FindFirst<Recorder>(), nullptr);
}

TEST_F(SceneLifecycleTest, DelayedDestroyTakesEffectAfterTheDelay) {
  SceneObject* victim = nullptr;
  LoadScene([&](Scene& scene) { victim = &scene.CreateObject("victim"); });
  // Frames of 0.1 against a delay of 0.25: after two frames 0.2 has passed and the object remains,
  // after the third 0.3 has passed and it is gone.
  SetSteps(0.1f, 0.02f);
  StepFrames(1);
  Ref<SceneObject> ref(victim);
  ActiveScene().Destroy(*victim, 0.25f);
  StepFrames(2);
  EXPECT_TRUE(ref);
  StepFrames(1);
  EXPECT_FALSE(ref);
}

TEST_F(SceneLifecycleTest, AnExceptionInOneHookDoesNotStopTheOthers) {
  LoadScene([](Scene& scene) {
    scene.CreateObject("a").AddComponent<Recorder>("a").throwOnFrame = true;
    scene.CreateObject("b").AddComponent<Recorder>("b");
  });
  SetSteps(0.02f, 0.02f);
  StepFrames(2);
  int bFrames = 0;
  for (const auto& e : events) bFrames += e == "b:frame";
  // a comes first and throws in both frames, yet b is ticked in both.
  EXPECT_EQ(bFrames, 2);
  // One logged error per throw. Two errors also show that a component that threw is called again
  // in the next frame. Fatal, because the next line reads the first entry.
  ASSERT_EQ(log_.Errors().size(), 2u);
  EXPECT_NE(log_.Errors()[0].find("boom from a"), std::string::npos);
}

TEST_F(SceneLifecycleTest, RefEqualityFollowsThePresenceRule) {
  SceneObject* a = nullptr;
  SceneObject* b = nullptr;
  LoadScene([&](Scene& scene) {
    a = &scene.CreateObject("a");
    b = &scene.CreateObject("b");
  });
  const Ref<SceneObject> ra(a), ra2(a), rb(b), none;
  EXPECT_TRUE(ra == ra2);
  EXPECT_FALSE(ra == rb);
  EXPECT_FALSE(ra == none);
  ActiveScene().DestroyImmediate(*a);
  EXPECT_TRUE(ra == none);  // destroyed equals absent
  // A destroyed object matches only absence; it does not become equal to an object that is still
  // present.
  EXPECT_FALSE(ra == rb);
}

TEST_F(SceneLifecycleTest, ReloadBuildsAFreshWorld) {
  int builds = 0;
  // The builder is run again by the reload, so the counter it captures by reference has to outlive
  // both builds.
  LoadScene([&](Scene& scene) {
    ++builds;
    scene.CreateObject("thing").AddComponent<Recorder>("thing");
  });
  Ref<Recorder> first(ActiveScene().FindFirst<Recorder>());
  scenes_.ReloadActive();
  StepFrames(1);
  EXPECT_EQ(builds, 2);
  // The old component must be absent even though the new world holds one with the same label: refs
  // follow the instance, not an equivalent replacement.
  EXPECT_FALSE(first);
  EXPECT_NE(ActiveScene().FindFirst<Recorder>(), nullptr);
}

TEST(Transform, WorldAndLocalValuesAndReparenting) {
  Scene scene;
  SceneObject& parent = scene.CreateObject("parent");
  SceneObject& child = scene.CreateObject("child", &parent.GetTransform());
  parent.GetTransform().SetPosition({10, 0, 0});
  parent.GetTransform().SetEulerAngles({0, 90, 0});
  child.GetTransform().SetLocalPosition({0, 0, 1});
  const Vec3 world = child.GetTransform().Position();
  // The parent's quarter turn about y carries the child's local (0, 0, 1) to (1, 0, 0), and adding
  // the parent's x of 10 gives 11.
  EXPECT_NEAR(world.x, 11.0f, 1e-5f);
  EXPECT_NEAR(world.z, 0.0f, 1e-5f);
  // Directions are rotated but not moved, so x is 1 here and not 11.
  const Vec3 dir = child.GetTransform().TransformDirection({0, 0, 1});
  EXPECT_NEAR(dir.x, 1.0f, 1e-5f);
  const Vec3 back = child.GetTransform().InverseTransformDirection(dir);
  EXPECT_NEAR(back.z, 1.0f, 1e-5f);
  // With true the world pose is kept, so the child's local x becomes 11 once it has no parent.
  child.GetTransform().SetParent(nullptr, true);
  EXPECT_NEAR(child.GetTransform().Position().x, 11.0f, 1e-5f);
  child.GetTransform().SetParent(&parent.GetTransform(), false);
  // With false the local values are kept instead: local x stays 11, while the turned parent now
  // places the child at about (10, 0, -11) in the world.
  EXPECT_NEAR(child.GetTransform().LocalPosition().x, 11.0f, 1e-5f);
  // A world position set under a turned parent has to be converted to local values and must read
  // back unchanged.
  child.GetTransform().SetPosition({0, 5, 0});
  EXPECT_NEAR(child.GetTransform().Position().y, 5.0f, 1e-5f);
}

// Notes, when disabled, whether its sibling still counts as active.
class SiblingWatcher : public Component {
 public:
  void OnDisable() override { siblingActiveAtDisable = sibling && sibling->IsActiveAndEnabled(); }
  Component* sibling = nullptr;
  // Starts true so that the later check for false also proves that OnDisable ran.
  bool siblingActiveAtDisable = true;
};

TEST(ActiveAndEnabled, FollowsTheObjectChainAndIsCurrentInsideHooks) {
  Scene scene;
  SceneObject& parent = scene.CreateObject("parent");
  SceneObject& child = scene.CreateObject("child", &parent.GetTransform());
  // Added before the sibling it watches, so the sibling's state must already be updated while an
  // earlier component is being disabled.
  SiblingWatcher& watcher = parent.AddComponent<SiblingWatcher>();
  Component& sibling = parent.AddComponent<NoTicks>();
  Component& below = child.AddComponent<NoTicks>();
  watcher.sibling = &sibling;
  struct Step {
    const char* name;
    void (*apply)(SceneObject& parent, SceneObject& child);
    bool parentActive;
    bool childActive;
  };
  // The steps build on one another and must stay in this order. The child is switched off while
  // its parent is inactive, so the third step shows that its own flag was remembered when the
  // parent came back.
  const Step steps[] = {
      {"parent off", [](SceneObject& p, SceneObject&) { p.SetActive(false); }, false, false},
      {"child off under an inactive parent", [](SceneObject&, SceneObject& c) { c.SetActive(false); }, false, false},
      {"parent on, child still off", [](SceneObject& p, SceneObject&) { p.SetActive(true); }, true, false},
      {"child on", [](SceneObject&, SceneObject& c) { c.SetActive(true); }, true, true},
      {"child moved to the root", [](SceneObject&, SceneObject& c) { c.GetTransform().SetParent(nullptr); }, true, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.apply(parent, child);
    EXPECT_EQ(sibling.IsActiveAndEnabled(), step.parentActive);
    // The transform is asked too, since it must follow its object just as added components do.
    EXPECT_EQ(parent.GetTransform().IsActiveAndEnabled(), step.parentActive);
    EXPECT_EQ(below.IsActiveAndEnabled(), step.childActive);
  }
  EXPECT_FALSE(watcher.siblingActiveAtDisable);  // the first step: already inactive in the hook
  // A component added to an inactive object is inactive from the start.
  child.SetActive(false);
  EXPECT_FALSE(child.AddComponent<NoTicks>().IsActiveAndEnabled());
}

TEST(SceneObjectNames, ObjectsSharingANameOrTagStillChangeTheirsAlone) {
  Scene scene;
  SceneObject& a = scene.CreateObject("Tile");
  SceneObject& b = scene.CreateObject("Tile");
  // Too long to be stored inside the string object, so the characters live in separately allocated
  // memory.
  const std::string longName = "a name far longer than any short string buffer holds";
  SceneObject& c = scene.CreateObject(longName);
  b.SetName("Other");
  a.SetTag("Player");
  EXPECT_EQ(a.Name(), "Tile");
  EXPECT_EQ(b.Name(), "Other");
  EXPECT_EQ(c.Name(), longName);
  EXPECT_TRUE(a.CompareTag("Player"));
  EXPECT_TRUE(b.CompareTag("Untagged"));
  EXPECT_EQ(c.Tag(), "Untagged");
  b.SetName("Tile");
  // Compares addresses, not text: after b is renamed back, both objects must refer to the same
  // stored string.
  EXPECT_EQ(&a.Name(), &b.Name());  // kept once
}

TEST(ComponentLookup, FindsOnObjectDescendantsAndAncestors) {
  Scene scene;
  SceneObject& root = scene.CreateObject("root");
  SceneObject& mid = scene.CreateObject("mid", &root.GetTransform());
  SceneObject& leaf = scene.CreateObject("leaf", &mid.GetTransform());
  Recorder& onLeaf = leaf.AddComponent<Recorder>("leaf");
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &onLeaf);
  EXPECT_EQ(root.GetComponent<Recorder>(), nullptr);
  Recorder& onRoot = root.AddComponent<Recorder>("root");
  // The upward search begins at the object itself, so the leaf finds its own recorder before the
  // root's. mid has none and climbs to the root.
  EXPECT_EQ(leaf.GetComponentInParent<Recorder>(), &onLeaf);
  EXPECT_EQ(mid.GetComponentInParent<Recorder>(), &onRoot);
  mid.SetActive(false);
  // Deactivating mid makes the leaf inactive through the chain, and the default search skips
  // inactive objects. Passing true, as below, includes them.
  EXPECT_EQ(mid.GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(mid.GetComponentInChildren<Recorder>(true), &onLeaf);
}

}  // namespace
}  // namespace platform
