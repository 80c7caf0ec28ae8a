#pragma once

#include <string>
#include <string_view>

namespace platform {

// Where asset files come from. Paths are relative to the asset root ("templates/tile.json") and
// already normalised by NormalizeAssetPath.
class AssetSource {
 public:
  // Files above this size are refused rather than read.
  static constexpr size_t kMaxFileBytes = 16u << 20;

  virtual ~AssetSource() = default;
  // Fills `contents`; on failure returns false with the reason in `error`.
  virtual bool Read(const std::string& path, std::string& contents, std::string& error) = 0;
  // True when a file read once reads the same for the life of this source, so what was built
  // from it may be kept instead of read again.
  virtual bool FilesFixed() const { return false; }
};

// Normalises a path relative to the asset root: drops "." and empty segments. Rejects absolute
// paths, drive letters, backslashes and ".." segments (files must not reach outside the asset
// root). Returns false with the reason in `error`.
bool NormalizeAssetPath(std::string_view path, std::string& normalized, std::string& error);

}  // namespace platform
