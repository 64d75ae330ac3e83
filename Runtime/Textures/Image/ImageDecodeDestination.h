#pragma once
// Where an image decoder puts its pixels. The decoder reads the file's header
// first and asks the destination for a level of that size and format; it then
// writes every row into that level, so the destination sizes itself only once.

class ImageBuffer;

class ImageDecodeDestination
{
public:
    virtual ~ImageDecodeDestination() = default;

    // Makes room for width x height pixels of the texture format and points
    // level at them. False refuses the image; the decoder then writes nothing.
    virtual bool Prepare(int width, int height, int format, ImageBuffer& level) = 0;
};

// True when level can take a decoded image of exactly this size and format.
bool IsDecodeLevelUsable(const ImageBuffer& level, int width, int height, int format);
