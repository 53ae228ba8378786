#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The save image of the named new game of title_new_game_script.txt after
// frame 1400 or 1419, as the fixture host_new_game played it once for every
// test that continues it (NewGameImages.cmake); empty when the fixture has
// not made it. A test reading it names the fixture in its _PROPERTIES and
// gets LUMITARA_NEW_GAME_IMAGES (TestDeps.cmake).
inline std::vector<uint8_t> ReadNewGameImage(uint32_t frame)
{
    std::ifstream in(std::string(LUMITARA_NEW_GAME_IMAGES) + "/new-" + std::to_string(frame) + ".sav",
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
