#include "app/web/browser_file_system.h"

#include <emscripten.h>

namespace app {

platform::FileSystem::Status BrowserFileSystem::SyncFolder(const std::string& folder) {
  Status synced = NativeFileSystem::SyncFolder(folder);
  if (synced.ok()) FlushToStorage();
  return synced;
}

void BrowserFileSystem::FlushToStorage() {
  // Asynchronous: IndexedDB answers later; a failure is logged by the page.
  EM_ASM({
    if (Module.hexgroveFlushSaves) Module.hexgroveFlushSaves();
  });
}

}  // namespace app
