// Draws the navigator's node images: 30 images of 16x16 in one strip (480x16, 24 bits a
// pixel, a BMP file), ten node kinds in three blocks, one block per folded check-out state.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> DrawNodeImages();
