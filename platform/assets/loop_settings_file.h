#pragma once

#include <string>

#include "platform/loop/frame_loop_settings.h"

namespace platform {

class AssetLibrary;

// Reads the frame loop's settings from a file that holds the record's fields as one JSON object.
// Fields the file leaves out keep the loop's defaults; a bad file throws an AssetError naming
// the file, the field and the reason.
class LoopSettingsFile {
 public:
  static FrameLoopSettings Read(AssetLibrary& library, const std::string& path);
};

}  // namespace platform
