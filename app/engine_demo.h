#pragma once

namespace app {

// A short headless run of the engine alone (scene, frame loop, routines), printed as text; stands in
// for the game where the game is not available.
int RunEngineDemo();

}  // namespace app
