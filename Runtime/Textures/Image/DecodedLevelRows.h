#pragma once
// A texture level as the rows an image decoder fills (Platform/ImageDecoding):
// the file's top row goes to the level's last row, as textures keep their rows
// bottom-up. The level comes from the decode destination, in the texture
// format given; an RGBA decoder's pixels become ARGB32 row by row when the
// format is that.

#include <cstdint>

#include "Platform/ImageDecoding/RowDestination.h"
#include "Runtime/Textures/Image/ImageBuffer.h"

class ImageDecodeDestination;

class DecodedLevelRows : public imagedecoding::RowDestination
{
public:
    DecodedLevelRows(ImageDecodeDestination& destination, int format);

    bool Prepare(int width, int height) override;
    std::uint8_t* Row(int y) override;
    void RowDone(int y) override;

private:
    ImageDecodeDestination& m_Destination;
    int m_Format;
    ImageBuffer m_Level;
};
