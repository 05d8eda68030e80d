// Getting the rows back out of a damaged save. Works on a copy of the file's
// bytes in memory, so the damaged file itself is never written.
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/store/store.h"

namespace engine {

struct SalvageResult {
    // Every row that could be read, latest write of a key winning.
    std::map<std::string, KeyValueStore::Value> rows;
    // True when rebuilding the indexes made the copy pass its check again;
    // false when rows were read past damage that could not be mended.
    bool repaired = false;
};

// `bytes` is the whole damaged file. Rebuilds its indexes (REINDEX) and, if
// the copy then passes its integrity check, reads every row; otherwise reads
// the table row by row, stepping over what cannot be read.
SalvageResult SalvageRows(std::string_view bytes);

}  // namespace engine
