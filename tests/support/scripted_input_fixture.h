#pragma once

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/scripted_input.h"

namespace platform {

// A test whose input service reads a scripted back end, reset before and after each case.
class ScriptedInputFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    Input::SetBackend(&script_);
  }
  void TearDown() override {
    Input::SetBackend(nullptr);
    Input::Reset();
  }

  ScriptedInput script_;
};

}  // namespace platform
