/*
 * Moves a camera frame from memory into an OpenGL ES texture. UploadFrameTexture converts the
 * picture with BottomUpRgba, uploads it into a new or reused texture and restores the GL state it
 * changed. The caller keeps the returned name for the next frame and gives it to
 * DeleteFrameTexture at the end.
 */
#include "Platform/Camera/CameraFrameTexture.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

#include "Platform/Camera/ScriptedCameras.h"

namespace camera
{
namespace frametexture_detail
{
bool HasCurrentContext()
{
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

// GL counts rows from the bottom and has no B, G, R, A upload in the core 2.0 profile.
std::vector<uint8_t> BottomUpRgba(const Frame& frame)
{
    // Rows are taken as tightly packed, so bgra must hold width x height x 4 bytes.
    const size_t rowBytes = size_t(frame.width) * 4;
    std::vector<uint8_t> rgba(rowBytes * size_t(frame.height));
    for (int y = 0; y < frame.height; ++y)
    {
        // With three rows, destination row 0 reads source row 2.
        const uint8_t* source = frame.bgra.data() + size_t(frame.height - 1 - y) * rowBytes;
        uint8_t* destination = rgba.data() + size_t(y) * rowBytes;
        for (size_t x = 0; x < rowBytes; x += 4)
        {
            // Red and blue change places; green and alpha stay.
            destination[x] = source[x + 2];
            destination[x + 1] = source[x + 1];
            destination[x + 2] = source[x];
            destination[x + 3] = source[x + 3];
        }
    }
    return rgba;
}
}  // namespace frametexture_detail

using namespace frametexture_detail;

unsigned UploadFrameTexture(unsigned texture, const Frame& frame)
{
    // A 0 from here does not delete a texture that was passed in; it still exists with its old
    // picture.
    if (!HasCurrentContext() || frame.width <= 0 || frame.height <= 0)
        return 0;
    GLint previousBinding = 0, previousAlignment = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousBinding);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
    GLuint name = texture;
    const bool made = name == 0;
    if (made)
        glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // These settings are stored in the texture, so a reused one already has them.
    if (made)
    {
        // Frame sizes need not be powers of two: no mip levels, clamped.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // Rows of 4-byte pixels need no padding at 4. An alignment of 8 left by the caller would make
    // GL read 16 bytes for a 12-byte row of three pixels.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const std::vector<uint8_t> rgba = BottomUpRgba(frame);
    // Defines the storage anew, so a reused texture may change size. GL copies the pixels before
    // returning, so the local buffer can go.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, frame.width, frame.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
    glBindTexture(GL_TEXTURE_2D, GLuint(previousBinding));
    return name;
}

void DeleteFrameTexture(unsigned texture)
{
    if (texture == 0 || !HasCurrentContext())
        return;
    const GLuint name = texture;
    glDeleteTextures(1, &name);
}
}  // namespace camera
