#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A rejected asset, template or scene file: which file, where in it (a JSON pointer such as
// "/objects/3/components/1/fields/speed", or "byte 120" for a syntax error) and why.
class AssetError : public std::runtime_error {
 public:
  AssetError(std::string file, std::string location, std::string reason);

  const std::string& File() const { return file_; }
  const std::string& Location() const { return location_; }
  const std::string& Reason() const { return reason_; }

  // The same error, noting the field of another file that named the failing file.
  AssetError ReferencedFrom(const std::string& file, const std::string& location) const;

 private:
  std::string file_;
  std::string location_;
  std::string reason_;
};

}  // namespace platform
