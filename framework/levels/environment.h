/*
 * Groups the settings of one look into a single reflected record, which EnvironmentManager picks
 * by identifier and reads without changing. Fields hands each member to the visitor under its own
 * string name, so a new member also needs a line there to be visited.
 */
#pragma once

#include <string>

#include "framework/levels/camera_background.h"
#include "framework/levels/env_lighting.h"
#include "framework/levels/env_path.h"
#include "framework/levels/fog.h"
#include "framework/levels/vertical_fog.h"
#include "platform/assets/field_visitor.h"

namespace framework {

// One named environment preset.
struct Environment : platform::Reflected {
  void Fields(platform::FieldVisitor& visitor) override {
    platform::Field(visitor, "environmentID", environmentID);
    platform::Field(visitor, "environmentTemplate", environmentTemplate);
    platform::Field(visitor, "fog", fog);
    platform::Field(visitor, "camera", camera);
    platform::Field(visitor, "path", path);
    platform::Field(visitor, "lighting", lighting);
    platform::Field(visitor, "verticalFog", verticalFog);
  }

  // Need not be unique: LoadEnvironment applies each preset whose identifier matches, in list
  // order.
  std::string environmentID;                  // matched exactly against a background's name
  platform::TemplateRef environmentTemplate;  // decoration; may be empty
  Fog fog;
  CameraBackground camera;
  EnvPath path;
  EnvLighting lighting;
  VerticalFog verticalFog;
};

}  // namespace framework
