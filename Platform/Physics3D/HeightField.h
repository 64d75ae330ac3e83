#pragma once
// Height fields: a grid of rows x columns 32-bit samples, each a signed 16-bit
// height with two 7-bit material indices and a tessellation flag. Made by the
// SDK from a description, shared by the height-field shapes that use it, and
// reloadable in place from a new description (the handle stays valid for
// every shape that uses it). The SDK refuses to release a height field that a
// shape still uses. Sample (row, column) lies at row along the shape's x axis
// and column along its z axis; each grid quad is split along its diagonal
// from (row, column) to (row + 1, column + 1).

#include <cstdint>

namespace physics3d
{
// The sample format of signed 16-bit heights with materials and the tessellation flag.
constexpr uint32_t kHeightFieldFormatS16TM = 1;

// One sample: bits 0-15 the height, 16-22 the first triangle's material,
// 23 the tessellation flag, 24-30 the second triangle's material.
inline int16_t HeightFieldSampleHeight(uint32_t sample)
{
    return static_cast<int16_t>(sample & 0xFFFFu);
}
inline uint32_t HeightFieldSampleMaterial0(uint32_t sample)
{
    return (sample >> 16) & 0x7Fu;
}
inline uint32_t HeightFieldSampleMaterial1(uint32_t sample)
{
    return (sample >> 24) & 0x7Fu;
}

struct HeightFieldDesc
{
    uint32_t nbRows = 0;
    uint32_t nbColumns = 0;
    uint32_t format = kHeightFieldFormatS16TM;
    uint32_t sampleStride = 4;
    const void* samples = nullptr;  // row-major: sample (r, c) at r * nbColumns + c
    float verticalExtent = 0.0f;
    float thickness = 0.0f;
    float convexEdgeThreshold = 0.0f;
    uint32_t flags = 0;

    // At least two rows and columns, samples present with a stride that holds them, the one format.
    bool isValid() const;
};

class HeightField
{
public:
    virtual ~HeightField() = default;
    virtual uint32_t getNbRows() const = 0;
    virtual uint32_t getNbColumns() const = 0;
    // Takes the new description's samples in place; false (nothing changed) for an invalid one.
    virtual bool loadFromDesc(const HeightFieldDesc& desc) = 0;
    // The 32-bit sample at (row, column); 0 outside the grid.
    virtual uint32_t getSample(uint32_t row, uint32_t column) const = 0;
    // The shapes that use the height field.
    virtual uint32_t getReferenceCount() const = 0;
};
}
