#pragma once

namespace platform {

// Movement settings of a character capsule.
struct CharacterSettings {
  // Steepest ground, in degrees (0..90), that counts as "below" and can be walked up.
  float slopeLimitDegrees = 45.0f;
  // Contacts closer than this, in units, that the move presses into count as hits.
  float skinWidth = 0.01f;
};

}  // namespace platform
