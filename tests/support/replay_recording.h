/*
 * Helpers that run simulated matches and hand back the replay files they record. Matches() builds
 * the options from a count and a seed, and RecordSim() runs them and lists the folder.
 */
#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/replay/replay.h"
#include "app/replay/replay_folder.h"
#include "app/sim/sim_runner.h"

namespace testing_support {

// Plays `options` in the sim with --record into `folder`; returns the recordings, in order.
inline std::vector<std::string> RecordSim(app::SimOptions options, const std::filesystem::path& folder,
                                          std::string* output = nullptr) {
  // The options are a copy, so the caller's stay unchanged.
  options.record = folder.string();
  std::ostringstream out;
  std::ostringstream err;
  const int code = app::SimRunner(options).Run(out, err);
  // EXPECT does not stop here, so the listing is returned even after a failed run.
  EXPECT_EQ(code, 0) << err.str();
  if (output) *output = out.str();
  return app::ReplayFolder::List(folder.string());
}

inline app::SimOptions Matches(int matches, uint64_t seed) {
  app::SimOptions options;
  options.matches = matches;
  options.seed = seed;
  return options;
}

}  // namespace testing_support
