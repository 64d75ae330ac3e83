#pragma once
// One generated output image handed from the generation worker to the main
// thread: the whole mip chain in the texture's device format.

#include <cstdint>

struct GeneratedImage
{
    uint8_t* pixels = nullptr; // owned by the work item, kMemSubstance
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t mipCount = 0; // 0: the full chain for the size, filled in at upload
};
