// The save folder's way to lasting storage. On the desktop the folder is on
// disk and each file is synced when it is written (SQLite does it for the
// store), so there is nothing more to do. In the browser the folder lives in
// memory: each change is handed to the page, which copies the whole folder
// into IndexedDB in one transaction and counts the change as saved only when
// that transaction completes (a closed tab or a crashed page keeps the last
// completed copy whole).
#pragma once
#include <string>

namespace engine {

// The store's journal mode (SQLite's own name for it). On disk a write-ahead
// log makes each write one append and one sync. The browser copies the whole
// folder after each write, so there the file itself must hold every write
// (a rollback journal, gone again once the write is in).
#ifdef __EMSCRIPTEN__
inline constexpr const char* kSaveJournalMode = "delete";
#else
inline constexpr const char* kSaveJournalMode = "wal";
#endif

// A file of the save folder (`path`) was written, renamed or made.
void SaveFolderChanged(const std::string& path);

}  // namespace engine
