#pragma once

#include "platform/assets/field_visitor.h"

namespace platform {

// Lets the field readers and writers visit a plain record of a lower module, one that lists its
// fields through a template Fields(visitor) because it may not include this header.
template <typename Record>
class FieldListed final : public Reflected {
 public:
  explicit FieldListed(Record& record) : record_(record) {}
  void Fields(FieldVisitor& visitor) override { record_.Fields(visitor); }

 private:
  Record& record_;
};

}  // namespace platform
