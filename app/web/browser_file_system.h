#pragma once

#include "platform/services/native_file_system.h"

namespace app {

// The page's files: POSIX calls on emscripten's in-memory file system, with the save folder
// mounted on IndexedDB (app/web/pre.js). Writes land in memory only; each folder sync (the
// preferences store ends every committed write with one) and the page being hidden for good
// (pagehide, in pre.js) copy the folder out to IndexedDB.
class BrowserFileSystem : public platform::NativeFileSystem {
 public:
  Status SyncFolder(const std::string& folder) override;
  // Starts a copy of the mounted folders to IndexedDB (coalesced while one is running).
  static void FlushToStorage();
};

}  // namespace app
