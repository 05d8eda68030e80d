#include "engine/store/save_folder_sync.h"

namespace engine {

// The desktop's files are on disk, synced as they are written.
void SaveFolderChanged(const std::string&) {}

}  // namespace engine
