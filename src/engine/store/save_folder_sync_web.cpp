#include <emscripten.h>

#include "engine/store/save_folder_sync.h"

// The page's save folder (web/save_folder.js) copies the folder into
// IndexedDB; a page without one (a bare test page) keeps it in memory only.
EM_JS(void, shardhop_save_folder_changed, (const char* path), {
    if (Module.saveFolder) Module.saveFolder.changed(UTF8ToString(path));
});

namespace engine {

void SaveFolderChanged(const std::string& path) { shardhop_save_folder_changed(path.c_str()); }

}  // namespace engine
