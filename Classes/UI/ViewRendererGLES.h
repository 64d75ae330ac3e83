#pragma once
// Draws a view scene over what a framebuffer holds, on the current OpenGL ES
// context: each quad a rounded rectangle, ring or picture, blended over (the
// colours premultiplied), with a scissor for the clipping views and a
// rounded clip. A picture is uploaded once and again only when its version
// changes; the textures of pictures a frame does not draw are deleted after it.
// The GL state it sets is left behind: the caller tells the engine's device.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "Classes/UI/ViewVideoPictureGLES.h"

struct ViewScene;
struct SceneQuad;

// Where a program's uniforms are.
struct ViewRendererGLESUniforms
{
    int bounds = -1;
    int viewport = -1;
    int shape = -1;
    int radius = -1;
    int border = -1;
    int color = -1;
    int textured = -1;
    int texture = -1;
    int pictureRect = -1;
    int uv = -1;
    int roundClip = -1;
    int roundClipRadius = -1;
};
namespace uikit
{
struct LayerImage;
}

class ViewRendererGLES
{
public:
    ViewRendererGLES() = default;
    // Release first, with the context that made its objects current.
    ~ViewRendererGLES() = default;
    ViewRendererGLES(const ViewRendererGLES&) = delete;
    ViewRendererGLES& operator=(const ViewRendererGLES&) = delete;

    // The scene's size is the framebuffer's. An empty scene calls nothing on GL (once the textures
    // of the scene before are deleted).
    void Draw(const ViewScene& scene, uint32_t framebuffer);
    // Deletes every GL object made here (the program, the textures).
    void Release();
    size_t GetTextureCount() const { return m_Textures.size(); }
    // Uploads since it was made (tests see that a picture is not sent again each frame).
    uint64_t GetUploadCount() const { return m_Uploads; }
    // Video pictures converted since it was made.
    uint64_t GetVideoUploadCount() const { return m_Video.GetUploadCount(); }

private:
    struct Texture
    {
        std::shared_ptr<const uikit::LayerImage> picture;
        uint64_t version = 0;
        uint32_t name = 0;
        uint64_t frame = 0;
    };

    bool EnsureProgram();
    void SetUpState(const ViewScene& scene, uint32_t framebuffer);
    void DrawQuad(const SceneQuad& quad, int height);
    // The texture of the quad's picture, uploaded when new or changed; 0 when it cannot be.
    uint32_t TextureOf(const SceneQuad& quad);
    void DeleteUnused();

    // The rounded quads' program and the plain one.
    uint32_t m_Programs[2] = {0, 0};
    ViewRendererGLESUniforms m_Uniforms[2];
    int m_UsedProgram = 0;
    int m_MaxTextureSize = 0;
    std::unordered_map<const uikit::LayerImage*, Texture> m_Textures;
    uint64_t m_Frame = 0;
    uint64_t m_Uploads = 0;
    // The video pictures' converted textures.
    ViewVideoPictureGLES m_Video;
};
