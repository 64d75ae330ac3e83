#pragma once
// The view renderer's video pictures: a layer's decoded planes (uikit::LayerVideoPlanes) converted on
// the GPU (Platform/Video/YuvTextureGLES.h) into a texture of the picture as it is shown (turned as
// the picture says, top row first, its channels in the order the renderer's picture program reads),
// again only when the picture's version moves, for the renderer to draw as any picture. The textures
// of pictures a frame does not draw are deleted after it. Main thread, on the renderer's context; the GL state the
// conversion touches is put back.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "Platform/Video/YuvTextureGLES.h"

struct SceneQuad;
namespace uikit
{
struct LayerImage;
}

class ViewVideoPictureGLES
{
public:
    ViewVideoPictureGLES() = default;
    ViewVideoPictureGLES(const ViewVideoPictureGLES&) = delete;
    ViewVideoPictureGLES& operator=(const ViewVideoPictureGLES&) = delete;

    // The texture of the quad's video picture, converted when new or changed; 0 when it cannot be.
    // With `bgraOrder` its red and blue are swapped, as BGRA bytes uploaded as RGBA lie.
    uint32_t TextureOf(const SceneQuad& quad, uint64_t frame, bool bgraOrder);
    // Deletes the textures of the pictures not drawn in the frame.
    void DeleteUnused(uint64_t frame);
    // Deletes every GL object made here.
    void Release();
    // Pictures converted since it was made.
    uint64_t GetUploadCount() const { return m_Uploads; }

private:
    struct Converted
    {
        std::shared_ptr<const uikit::LayerImage> picture;
        uint64_t version = 0;
        uint32_t texture = 0;
        int width = 0;
        int height = 0;
        uint64_t frame = 0;
    };

    video::YuvConverterGLES m_Converter;
    std::unordered_map<const uikit::LayerImage*, Converted> m_Converted;
    uint64_t m_Uploads = 0;
};
