/*
 * Checks the registry that turns type names from files into components and assets, and method
 * names into callable operations. The small types declared first cover the ways a name can be
 * wrong, and Counter records what each operation received. Types have to be registered before they
 * can be created by name, and the tests register operations after their type. Each test builds its
 * own registry, so no registration carries over.
 */
#include "platform/assets/type_registry.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/components/material_asset.h"

namespace platform {
namespace {

// Each operation writes to a field of its own, so a call that reached the wrong method, or got the
// wrong argument, shows up in the checks. kTypeName is the name known for the class, TypeName()
// the one an object reports; the types below make the two disagree.
class Counter : public Component {
 public:
  static constexpr const char* kTypeName = "Counter";
  const char* TypeName() const override { return kTypeName; }
  void Bump() { ++bumps; }
  void Set(int32_t value) { last = value; }
  void Scale(float factor) { scaled = factor; }
  void Toggle(bool on) { flag = on; }
  void Say(const std::string& text) { said = text; }
  // Const and with a return value, unlike the other operations, to show that binding accepts both.
  int Peek() const {
    ++peeks;
    return bumps;
  }
  int bumps = 0;
  int32_t last = 0;
  float scaled = 0.0f;
  bool flag = false;
  std::string said;
  // Mutable so that the const Peek can count its calls.
  mutable int peeks = 0;
};

// Subtypes that forgot to name themselves: one entirely, one only in what it reports.
class SpecialCounter : public Counter {};
// The class has a new name but its objects still report "Counter" through the inherited
// TypeName(). Registering it has to notice the mismatch.
class HalfNamedCounter : public Counter {
 public:
  static constexpr const char* kTypeName = "HalfNamedCounter";
};
class Nameless : public Component {
 public:
  static constexpr const char* kTypeName = "";
};
// A data asset that takes a component's name.
class CounterAsset : public DataAsset {
 public:
  static constexpr const char* kTypeName = "Counter";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor&) override {}
};

TEST(TypeRegistryTest, CreatesRegisteredTypesByName) {
  TypeRegistry registry;
  registry.Register<Counter>();
  registry.Register<MaterialAsset>();

  std::unique_ptr<Component> component = registry.CreateComponent("Counter");
  ASSERT_NE(component, nullptr);
  // The factory returns a base pointer; the cast proves that the object is really a Counter.
  EXPECT_NE(dynamic_cast<Counter*>(component.get()), nullptr);
  EXPECT_EQ(registry.NameOf(*component), "Counter");

  std::shared_ptr<DataAsset> asset = registry.CreateAsset("Material");
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(registry.NameOf(*asset), "Material");

  // Names are per kind: a component name does not create an asset and the other way round.
  EXPECT_EQ(registry.CreateComponent("Material"), nullptr);
  EXPECT_EQ(registry.CreateAsset("Counter"), nullptr);
  EXPECT_EQ(registry.CreateComponent("Missing"), nullptr);
  // A subtype that was not registered itself has no name to be written under.
  SpecialCounter special;
  // `special` reports "Counter" through the method it inherits, so NameOf has to go by the
  // object's real type. Going by the reported name would write it out as a plain Counter and lose
  // the subtype.
  EXPECT_EQ(registry.NameOf(special), "");
}

TEST(TypeRegistryTest, RegisteringAgainIsHarmlessButClashesThrow) {
  TypeRegistry registry;
  registry.Register<Counter>();
  EXPECT_NO_THROW(registry.Register<Counter>());
  // The repeated registration did not add a second entry.
  EXPECT_EQ(registry.ComponentTypeNames().size(), 1u);

  EXPECT_THROW(registry.Register<SpecialCounter>(), std::logic_error);    // name taken (inherited)
  EXPECT_THROW(registry.Register<HalfNamedCounter>(), std::logic_error);  // reports "Counter"
  EXPECT_THROW(registry.Register<CounterAsset>(), std::logic_error);      // taken across kinds
  EXPECT_THROW(registry.Register<Nameless>(), std::logic_error);
  // Checked after all four refusals: none of them left a partial entry in either list.
  EXPECT_EQ(registry.ComponentTypeNames(), std::vector<std::string>{"Counter"});
  EXPECT_TRUE(registry.AssetTypeNames().empty());
}

TEST(TypeRegistryTest, BoundOperationsReceiveTheirArgument) {
  TypeRegistry registry;
  registry.Register<Counter>();
  registry.RegisterMethod<Counter>("Bump", &Counter::Bump);
  registry.RegisterMethod<Counter>("Set", &Counter::Set);
  registry.RegisterMethod<Counter>("Scale", &Counter::Scale);
  registry.RegisterMethod<Counter>("Toggle", &Counter::Toggle);
  registry.RegisterMethod<Counter>("Say", &Counter::Say);
  registry.RegisterMethod<Counter>("Peek", &Counter::Peek);
  // Inherited from Component.
  registry.RegisterMethod<Counter>("SetEnabled", &Counter::SetEnabled);

  Counter counter;
  const std::string text = "hello";
  // One argument object serves all the calls. All its values are set up front and the loop changes
  // just the kind. The string is held by pointer, so `text` has to outlive the calls.
  MethodArg arg;
  arg.intValue = 5;
  arg.floatValue = 0.5f;
  arg.boolValue = true;
  arg.stringValue = &text;

  struct Case {
    const char* method;
    ArgKind kind;
  };
  const Case cases[] = {{"Bump", ArgKind::None},   {"Set", ArgKind::Int},      {"Scale", ArgKind::Float},
                        {"Toggle", ArgKind::Bool}, {"Say", ArgKind::String},   {"Peek", ArgKind::None},
                        {"SetEnabled", ArgKind::Bool}};
  for (const Case& c : cases) {
    const BindableMethod* method = registry.FindMethod("Counter", c.method);
    ASSERT_NE(method, nullptr) << c.method;
    // Registration was given a name and a method pointer but no kind, so the kind is derived from
    // the method's parameter.
    EXPECT_EQ(method->argument, c.kind) << c.method;
    arg.kind = c.kind;
    method->invoke(counter, arg);
  }
  EXPECT_EQ(counter.bumps, 1);
  EXPECT_EQ(counter.last, 5);
  EXPECT_FLOAT_EQ(counter.scaled, 0.5f);
  EXPECT_TRUE(counter.flag);
  EXPECT_EQ(counter.said, "hello");
  // Peek's result is dropped by the call, and its own counter shows that it ran. It leaves `bumps`
  // at the 1 set by Bump.
  EXPECT_EQ(counter.peeks, 1);
}

TEST(TypeRegistryTest, FindsOperationsByQualifiedName) {
  TypeRegistry registry;
  registry.Register<Counter>();
  registry.RegisterMethod<Counter>("Bump", &Counter::Bump);
  registry.RegisterMethod<Counter>("Set", &Counter::Set);

  // Both forms of lookup return the same entry, not two equal ones.
  EXPECT_EQ(registry.FindMethod("Counter.Bump"), registry.FindMethod("Counter", "Bump"));
  EXPECT_NE(registry.FindMethod("Counter.Bump"), nullptr);
  EXPECT_EQ(registry.FindMethod("Counter.Missing"), nullptr);
  EXPECT_EQ(registry.FindMethod("Missing.Bump"), nullptr);
  // Without a dot there is no type part to look under, so the result is null, as for an unknown
  // type or method.
  EXPECT_EQ(registry.FindMethod("NoDot"), nullptr);
  ASSERT_EQ(registry.Methods("Counter").size(), 2u);
  // Methods are listed in the order of registration, so Set comes second.
  EXPECT_EQ(registry.Methods("Counter")[1]->name, "Set");

  // Lookups stay valid while more operations are registered (bound listeners keep them).
  const BindableMethod* bump = registry.FindMethod("Counter.Bump");
  // A hundred further entries, enough to make a growing array move its elements. The address found
  // before must still be the one returned afterwards.
  for (int i = 0; i < 100; ++i) registry.RegisterMethod<Counter>("Extra" + std::to_string(i), &Counter::Bump);
  EXPECT_EQ(registry.FindMethod("Counter.Bump"), bump);
}

}  // namespace
}  // namespace platform
