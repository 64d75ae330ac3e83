#pragma once
// A decoded video picture's three planes (I420) turned into an RGBA texture on the GPU: the planes
// are uploaded as one-channel textures and a shader converts them, by the video's matrix and range,
// into the texture given, drawn through a framebuffer of the converter's own. The texture's first
// row is the picture's bottom one, as GL counts rows. Whatever GL state the conversion touches is
// put back as it was, so it may run while the engine's device is in the middle of a frame. Needs a
// current OpenGL ES 2.0 or 3.0 context. Main thread.
//
// The shader's text and its constants are shared with the view layer's video picture, which draws
// the planes straight into the screen.

#include <cstdint>

#include "Platform/Media/VideoColour.h"

namespace video
{
class ImageBuffer;

// The start of a fragment shader (GLSL ES 1.00) whose YuvColour(coordinates) turns the planes there
// into a colour: samplers u_Luma, u_ChromaU and u_ChromaV, u_ChromaScale from the luma's texture
// coordinates to the chroma's, the offsets u_YuvOffset to take away and the matrix u_YuvMatrix
// (columns: luma, U, V) to apply. The shader's own main follows it.
extern const char* const kYuvColourShader;
// The uniforms' values for a picture of the size and colour: u_ChromaScale's two, u_YuvOffset's
// three and u_YuvMatrix's nine (column by column).
void YuvUniformValues(media::VideoColour colour, int width, int height, float chromaScale[2], float offset[3],
                      float matrix[9]);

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
    int chromaScaleUniform = -1;
    int offsetUniform = -1;
    int matrixUniform = -1;
    bool failed = false;
};

// The I420 image into the texture, which is (re)made at the image's size when `resize` is set;
// false when the converter cannot be made (logged once) or the image has no planes.
bool ConvertI420IntoTexture(YuvConverterGLES& converter, const ImageBuffer& image, uint32_t texture, bool resize);
// Deletes what the converter made (a current context needed).
void ReleaseYuvConverter(YuvConverterGLES& converter);
}  // namespace video
