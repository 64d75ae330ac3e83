/*
 * Supplies the cleanup of device and buffer objects and the size arithmetic of textures.
 * ImageOffset builds on the level sizes to place every image in one tightly packed block.
 */
#include "Platform/Metal/Objects.h"

#include <cstdlib>

#include "Platform/Metal/Backend.h"

namespace mtl
{
// Defined here because destroying the backend needs its complete type, which Objects.h only
// declares.
DeviceObject::~DeviceObject() = default;

void DeviceObject::Validation(const std::string& message) { validationErrors.push_back(message); }

// The contents must come from malloc or its relatives; null is fine.
BufferObject::~BufferObject() { std::free(contents); }

uint64_t TextureObject::LevelWidth(uint64_t level) const
{
    // Halves per level and stops at 1: a width of 5 gives 5, 2, 1, 1.
    const uint64_t width = description.width >> level;
    return width == 0 ? 1 : width;
}

uint64_t TextureObject::LevelHeight(uint64_t level) const
{
    const uint64_t height = description.height >> level;
    return height == 0 ? 1 : height;
}

uint64_t TextureObject::LevelDepth(uint64_t level) const
{
    // Only 3D textures get shallower with each level; array slices are counted by SliceCount.
    if (description.textureType != kTextureType3D)
        return 1;
    const uint64_t depth = description.depth >> level;
    return depth == 0 ? 1 : depth;
}

uint64_t TextureObject::SliceCount() const
{
    // A cube array of length 2 has 12 slices.
    return description.textureType == kTextureTypeCube ? 6 * description.arrayLength : description.arrayLength;
}

uint64_t TextureObject::ImageBytes(uint64_t level) const
{
    return ImageBytesOf(description.pixelFormat, LevelWidth(level), LevelHeight(level)) * LevelDepth(level) *
           description.sampleCount;
}

uint64_t TextureObject::ImageOffset(uint64_t level, uint64_t slice) const
{
    uint64_t offset = 0;
    // Levels come one after another, each with all its slices: slice 2 of level 1 in a cube starts
    // after six level 0 images and two of level 1.
    for (uint64_t l = 0; l < level; ++l)
        offset += ImageBytes(l) * SliceCount();
    return offset + ImageBytes(level) * slice;
}
}  // namespace mtl
