#pragma once

#include <string>

namespace app {

// Where F12 screenshots go: the user's pictures folder as the XDG user-dirs file names it
// ($XDG_CONFIG_HOME/user-dirs.dirs, else ~/.config/user-dirs.dirs; $XDG_PICTURES_DIR wins when
// set), when that folder exists; otherwise the game's data folder (made if missing).
class PicturesFolder {
 public:
  static std::string Resolve();
  // The XDG_PICTURES_DIR entry of a user-dirs file's text with $HOME expanded; empty if none.
  static std::string ParseUserDirs(const std::string& text, const std::string& home);
};

}  // namespace app
