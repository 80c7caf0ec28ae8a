#pragma once

#include <gtest/gtest.h>

#include "platform/core/scoped_engine_context.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"

namespace platform {

// A test in a fresh engine context whose input service reads a scripted back end.
class ScriptedInputFixture : public ::testing::Test {
 protected:
  void SetUp() override { Input::SetBackend(&script_); }

  ScopedEngineContext context_;
  ScriptedInput script_;
};

}  // namespace platform
