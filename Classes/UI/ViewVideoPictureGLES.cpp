/*
 * Keeps one converted texture per video picture and hands back its name, converting the planes
 * again when the texture does not hold the wanted version. Entries are keyed by the picture's
 * address and share ownership of the picture once converted, so that address cannot be reused
 * while the entry lives. TextureOf stamps an entry with the caller's frame number, and
 * DeleteUnused, given the same number after drawing, drops the entries without that stamp.
 */
#include "Classes/UI/ViewVideoPictureGLES.h"

#include <GLES2/gl2.h>

#include "Classes/UI/ViewScene.h"
#include "Platform/UIKit/Layer.h"

namespace videopicture
{
// The planes as the converter takes them; false when they are not whole.
bool PlanesOf(const uikit::LayerImage& picture, video::YuvPlanes& planes)
{
    const uikit::LayerVideoPlanes& video = picture.video;
    if (video.decodedWidth <= 0 || video.decodedHeight <= 0)
        return false;
    const size_t luma = static_cast<size_t>(video.decodedWidth) * static_cast<size_t>(video.decodedHeight);
    // Chroma planes are half the size both ways, rounded up: 5 by 3 pixels give 15 luma bytes and
    // 3 * 2 = 6 per chroma plane, 27 in all. Another byte count is refused, so the plane pointers
    // below stay inside the buffer.
    const size_t chroma = static_cast<size_t>((video.decodedWidth + 1) / 2) * static_cast<size_t>((video.decodedHeight + 1) / 2);
    if (video.bytes.size() != luma + 2 * chroma)
        return false;
    planes.width = video.decodedWidth;
    planes.height = video.decodedHeight;
    planes.planes[0] = video.bytes.data();
    planes.planes[1] = video.bytes.data() + luma;
    planes.planes[2] = video.bytes.data() + luma + chroma;
    planes.colour = media::VideoColour{video.fullRange, video.bt709};
    return true;
}
}  // namespace videopicture

uint32_t ViewVideoPictureGLES::TextureOf(const SceneQuad& quad, uint64_t frame, bool bgraOrder)
{
    const uikit::LayerImage& picture = *quad.picture;
    video::YuvPlanes planes;
    if (!videopicture::PlanesOf(picture, planes))
        return 0;
    Converted& converted = m_Converted[&picture];
    converted.frame = frame;
    // A failed conversion leaves the entry's old picture and version in place, so the next call
    // does not return here but tries again.
    if (converted.texture != 0 && converted.picture == quad.picture && converted.version == quad.pictureVersion)
        return converted.texture;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    if (converted.texture == 0)
    {
        glGenTextures(1, &converted.texture);
        glBindTexture(GL_TEXTURE_2D, converted.texture);
        // The default minifying filter needs mipmaps, without which the texture would be
        // incomplete; OpenGL ES 2 also needs edge clamping for sizes that are not powers of two.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    }
    video::YuvTarget target;
    target.topRowFirst = true;
    target.bgraOrder = bgraOrder;
    target.quarterTurns = picture.video.quarterTurns;
    // A new entry is 0 by 0, so its first conversion asks for a resize.
    const bool resize = converted.width != picture.width || converted.height != picture.height;
    if (!video::ConvertPlanesIntoTexture(m_Converter, planes, target, converted.texture, resize))
        return 0;
    converted.picture = quad.picture;
    converted.version = quad.pictureVersion;
    converted.width = picture.width;
    converted.height = picture.height;
    ++m_Uploads;
    return converted.texture;
}

void ViewVideoPictureGLES::DeleteUnused(uint64_t frame)
{
    for (auto converted = m_Converted.begin(); converted != m_Converted.end();)
    {
        if (converted->second.frame == frame)
        {
            ++converted;
            continue;
        }
        glDeleteTextures(1, &converted->second.texture);
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
        converted = m_Converted.erase(converted);
    }
}

void ViewVideoPictureGLES::Release()
{
    for (auto& [picture, converted] : m_Converted)
        glDeleteTextures(1, &converted.texture);
    m_Converted.clear();
    video::ReleaseYuvConverter(m_Converter);
}
