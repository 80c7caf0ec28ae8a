#include "platform/render/components/mesh_filter.h"

#include <string>

#include "platform/assets/field_visitor.h"

namespace platform {

void MeshFilter::Fields(FieldVisitor& visitor) {
  std::string name = mesh;  // files hold plain text; the filter keeps the shared copy
  Field(visitor, "mesh", name);
  mesh = name;
  Field(visitor, "boundsCenter", bounds.center);
  Field(visitor, "boundsSize", bounds.size);
}

}  // namespace platform
