// What soundgen writes: the sound effects (WAV) and the music pieces (Ogg),
// each by its file under the assets folder. Each group of recipes lives in
// its own file and hands its list here.
#pragma once
#include <vector>

#include "synth.h"

namespace soundgen {

struct Track {
    const char* file;   // under the assets folder
    const char* title;  // music only: the Ogg comment's title
    Buffer (*make)();
};

std::vector<Track> Effects();        // effects.cpp
std::vector<Track> LoopMusic();      // loops.cpp: menu, meadow, cave
std::vector<Track> BattleMusic();    // battle_pieces.cpp
std::vector<Track> BeachMusic();     // beach_pieces.cpp
std::vector<Track> WorldMusic();     // world_pieces.cpp: snow, desert, flat

}  // namespace soundgen
