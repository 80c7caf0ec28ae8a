#pragma once

#include <cstdint>

namespace game {

// What the match can sound like. The game only names the moment; what is heard (and whether
// anything is) is up to whoever listens to SoundEvents.
enum class GameSound : uint8_t {
  Claim,          // the player takes a tile
  Grow,           // a tile of the player's grows a state
  Knock,          // land is knocked back by or from the player
  Pickup,         // the player takes a gallon
  Death,          // any character dies
  Tick,           // one of the last five seconds of the match
  Win,            // the match is won
  Lose,           // the match is lost
  WateringStart,  // the player's jet starts watering
  WateringStop,   // and stops
  Count
};

}  // namespace game
