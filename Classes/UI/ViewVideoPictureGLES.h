#pragma once
// The view renderer's video pictures: a layer's decoded planes (uikit::LayerVideoPlanes) uploaded
// as three one-channel textures, again only when the picture's version moves, and drawn through a
// shader that converts them by the video's matrix and range (Platform/Video/YuvTextureGLES.h) and
// turns them as the picture says, over the quad's picture rectangle, within the scissor the
// renderer set, opaque times the quad's colour. Square corners: a rounded corner does not clip a
// video. The textures of pictures a frame does not draw are deleted after it. Main thread, on the
// renderer's context and state.

#include <cstdint>
#include <memory>
#include <unordered_map>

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

    // The quad's video picture; its corners at attribute 0 as the renderer sets them, the viewport
    // the scene's, placed by the renderer's vertex shader (a_Position over u_Bounds in u_Viewport).
    // Leaves its program bound and texture unit 0 active. False when it cannot draw.
    bool Draw(const SceneQuad& quad, int viewportWidth, int viewportHeight, uint64_t frame, const char* vertexShader);
    // Deletes the textures of the pictures not drawn in the frame.
    void DeleteUnused(uint64_t frame);
    // Deletes every GL object made here.
    void Release();
    uint64_t GetUploadCount() const { return m_Uploads; }

private:
    struct Planes
    {
        std::shared_ptr<const uikit::LayerImage> picture;
        uint64_t version = 0;
        uint32_t textures[3] = {0, 0, 0};
        uint64_t frame = 0;
    };
    bool EnsureProgram(const char* vertexShader);
    Planes* PlanesOf(const SceneQuad& quad, uint64_t frame);

    uint32_t m_Program = 0;
    bool m_Failed = false;
    int m_Uniforms[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::unordered_map<const uikit::LayerImage*, Planes> m_Planes;
    uint64_t m_Uploads = 0;
};
