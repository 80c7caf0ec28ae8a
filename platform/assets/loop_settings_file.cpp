/*
 * Reads the loop settings by letting a JsonFieldReader visit a default-built FrameLoopSettings,
 * wrapped in FieldListed, against the parsed document, then returns the filled struct.
 */
#include "platform/assets/loop_settings_file.h"

#include "platform/assets/asset_library.h"
#include "platform/assets/field_listed.h"
#include "platform/assets/json_field_reader.h"

namespace platform {

FrameLoopSettings LoopSettingsFile::Read(AssetLibrary& library, const std::string& path) {
  const nlohmann::json document = library.ReadJson(path);
  FrameLoopSettings settings;
  FieldListed<FrameLoopSettings> record(settings);
  JsonFieldReader(library, path).Read(record, &document, "");
  return settings;
}

}  // namespace platform
