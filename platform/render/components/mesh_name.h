#pragma once

#include <string>
#include <string_view>

namespace platform {

// The name of a mesh, held as a pointer to one process-wide copy of its text: a big board has
// tens of thousands of mesh filters naming a handful of meshes, so each holds 8 bytes instead of
// a string of its own. Reads as a const std::string&.
class MeshName {
 public:
  MeshName();
  MeshName(std::string_view name) : text_(&Intern(name)) {}
  MeshName(const std::string& name) : MeshName(std::string_view(name)) {}
  MeshName(const char* name) : MeshName(std::string_view(name)) {}

  const std::string& Str() const { return *text_; }
  operator const std::string&() const { return *text_; }
  operator std::string_view() const { return *text_; }
  bool empty() const { return text_->empty(); }

  friend bool operator==(const MeshName& a, const MeshName& b) { return a.text_ == b.text_; }
  friend bool operator==(const MeshName& a, std::string_view b) { return *a.text_ == b; }

 private:
  // The one stored copy of `name`; stored texts live as long as the process.
  static const std::string& Intern(std::string_view name);

  const std::string* text_;
};

}  // namespace platform
