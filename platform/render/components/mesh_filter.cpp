/*
 * Presents a mesh name and its bounds to a visitor, flattening the box into separate centre and
 * size fields.
 */
#include "platform/render/components/mesh_filter.h"

#include "platform/assets/field_visitor.h"

namespace platform {

void MeshFilter::Fields(FieldVisitor& visitor) {
  Field(visitor, "mesh", mesh);
  Field(visitor, "boundsCenter", bounds.center);
  Field(visitor, "boundsSize", bounds.size);
}

}  // namespace platform
