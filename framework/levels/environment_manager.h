#pragma once

#include <string_view>

#include "framework/foundation/singleton_component.h"
#include "framework/levels/environments.h"
#include "platform/assets/field_visitor.h"

namespace framework {

// Gives the scene its look from a named preset: global fog, the main camera's background, ambient
// light, and optional decoration and vertical-fog copies spawned under the manager.
class EnvironmentManager : public SingletonComponent<EnvironmentManager> {
 public:
  enum class Backgrounds { Water1 = 0, Water2 = 1 };

  // The name a preset's identifier must equal, letter case included.
  static std::string_view BackgroundName(Backgrounds background);

  static constexpr const char* kTypeName = "EnvironmentManager";

  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;
  void OnStart() override;
  void OnPhysicsStep() override;

  // Applies every preset named after `background`, in list order; spawns their templates only
  // with `spawnTemplates`.
  void LoadEnvironment(Backgrounds background, bool spawnTemplates);

  // Editor-set fields.
  Backgrounds background = Backgrounds::Water1;
  platform::AssetRef<Environments> environments;
  bool testMode = false;     // re-apply at every physics step, without spawning
  bool loadOnStart = false;  // apply with spawning at first activation

 private:
  void SetEnvironmentSettings(const platform::TemplateRef& decoration, const Fog& fog,
                              const CameraBackground& camera, const EnvPath& path,
                              const EnvLighting& lighting, const VerticalFog& verticalFog,
                              bool spawnTemplates);
  void ApplyCamera(const Fog& fog, const CameraBackground& camera);
  void SpawnVerticalFog(const VerticalFog& verticalFog);
};

}  // namespace framework

namespace platform {
template <>
struct EnumTraits<framework::EnvironmentManager::Backgrounds> {
  static EnumInfo Info() {
    static const EnumEntry entries[] = {{"Water1", 0}, {"Water2", 1}};
    return {entries, 2};
  }
};
}  // namespace platform
