#pragma once
// A decoded video picture's three planes (I420) turned into a texture on the GPU: the planes are
// uploaded as one-channel textures and a shader converts them, by the video's matrix and range,
// into the texture given, drawn through a framebuffer of the converter's own: for the video texture
// its first row the picture's bottom one, as GL counts rows; for the view layer's video picture
// top row first, in BGRA order and turned as the track header says. Whatever GL state the
// conversion touches is put back as it was, so it may run while the engine's device or the view
// renderer is in the middle of a frame. Needs a current OpenGL ES 2.0 or 3.0 context. Main thread.

#include <cstdint>

#include "Platform/Media/VideoColour.h"

namespace video
{
class ImageBuffer;

// A decoded picture's planes (I420), tight: luma width x height, U and V of half that rounded up.
struct YuvPlanes
{
    int width = 0;
    int height = 0;
    const uint8_t* planes[3] = {nullptr, nullptr, nullptr};
    media::VideoColour colour;
};

// How the converted picture lies in its texture.
struct YuvTarget
{
    // The texture's first row is the picture's top row (else its bottom one, as GL counts rows).
    bool topRowFirst = false;
    // Blue in the first channel, as a texture of BGRA bytes has it.
    bool bgraOrder = false;
    // Quarter turns clockwise from the decoded picture to the texture's (a quarter or three swap
    // its sides).
    int quarterTurns = 0;
};

struct YuvConverterGLES
{
    uint32_t program = 0;
    uint32_t framebuffer = 0;
    uint32_t vertexBuffer = 0;
    // Made on an OpenGL ES 3.0 context, so that no vertex array of the engine's is touched.
    uint32_t vertexArray = 0;
    uint32_t planes[3] = {0, 0, 0};
    int planeWidth[3] = {0, 0, 0};
    int planeHeight[3] = {0, 0, 0};
    int mapUniform = -1;
    int mapOffsetUniform = -1;
    int chromaScaleUniform = -1;
    int offsetUniform = -1;
    int matrixUniform = -1;
    int bgraUniform = -1;
    bool failed = false;
};

// The planes into the texture as the target says, the texture (re)made at the picture's size as it
// lies there when `resize` is set; false when the converter cannot be made (logged once).
bool ConvertPlanesIntoTexture(YuvConverterGLES& converter, const YuvPlanes& planes, const YuvTarget& target,
                              uint32_t texture, bool resize);
// An I420 image into the texture, its bottom row first; false also for an image without planes.
bool ConvertI420IntoTexture(YuvConverterGLES& converter, const ImageBuffer& image, uint32_t texture, bool resize);
// Deletes what the converter made (a current context needed).
void ReleaseYuvConverter(YuvConverterGLES& converter);
}  // namespace video
