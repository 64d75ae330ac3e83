#pragma once
// Where a decoder writes an image's rows. It reads the file's header first and
// asks the destination to make room for that size, then fills each row where
// the destination says, top row first, so that pixels land where their owner
// keeps them (bottom row first, in a texture's level, in a plain buffer).

#include <cstdint>

namespace imagedecoding
{
class RowDestination
{
public:
    virtual ~RowDestination() = default;

    // Makes room for width x height pixels; false refuses the image, and nothing is written.
    virtual bool Prepare(int width, int height) = 0;
    // The memory of the file's row y (0 the top one): width pixels of the decoder's layout.
    virtual std::uint8_t* Row(int y) = 0;
    // Row y holds its final pixels (an interlaced file's rows once its last pass is read).
    virtual void RowDone(int /*y*/) {}
};
}  // namespace imagedecoding
