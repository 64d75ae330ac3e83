#pragma once
// Draws a view scene over what a framebuffer holds, on the current OpenGL ES
// context, as its plan cuts it (ViewDrawPlan): each quad a rounded rectangle,
// ring or picture, the colours premultiplied, cut to its scissor; plain pieces
// through the cheap programs (runs of flat ones in one draw call, opaque ones
// without blending) and only corners, soft edges, rings and round clips
// through the coverage program. A picture is uploaded once and again only when
// its version changes; the textures of pictures a frame does not draw are
// deleted after it. The GL state it sets is left behind: the caller tells the
// engine's device.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Classes/UI/ViewDrawPlan.h"

#include "Classes/UI/ViewVideoPictureGLES.h"

struct ViewScene;
struct SceneQuad;

// Where a program's uniforms and attributes are.
struct ViewRendererGLESUniforms
{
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
    int colorAttribute = -1;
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
    // Deletes every GL object made here (the programs, the textures).
    void Release();
    size_t GetTextureCount() const { return m_Textures.size(); }
    // Uploads since it was made (tests see that a picture is not sent again each frame).
    uint64_t GetUploadCount() const { return m_Uploads; }
    // Video pictures converted since it was made.
    uint64_t GetVideoUploadCount() const { return m_Video.GetUploadCount(); }
    // The last frame's plan (tests see what was drawn how).
    const ViewDrawPlan& GetPlan() const { return m_Plan; }
    // Draw calls of the last frame.
    int GetDrawCallCount() const { return m_DrawCalls; }
    // Off: each quad drawn whole on its own (ViewDrawPlan::Make uncut), which tests set the cut
    // plan's pixels against.
    void SetCutting(bool cutting) { m_Cutting = cutting; }

private:
    enum Program
    {
        kCoverageProgram,
        kPictureProgram,
        kFlatProgram,
        kProgramCount,
    };

    struct Texture
    {
        std::shared_ptr<const uikit::LayerImage> picture;
        uint64_t version = 0;
        uint32_t name = 0;
        uint64_t frame = 0;
        // Every pixel of the picture is opaque.
        bool opaque = false;
        // Sampled nearest, where its texels land pixel for pixel.
        bool nearest = false;
    };

    bool EnsurePrograms();
    void SetUpState(const ViewScene& scene, uint32_t framebuffer);
    // The textures of the scene's pictures, uploaded where new or changed, and what the plan
    // needs to know of them.
    void PreparePictures(const ViewScene& scene);
    void DrawGroup(const ViewDrawGroup& group, const ViewScene& scene);
    void UseProgram(Program program);
    void SetBlending(bool blend);
    // The quad's uniforms (and texture) for the coverage or the picture program.
    void SetQuadUniforms(const SceneQuad& quad, Texture* texture, int height);
    void UseFiltering(Texture& texture, bool nearest);
    // The texture of the quad's picture, uploaded when new or changed; null when it cannot be.
    Texture* TextureOf(const SceneQuad& quad);
    Texture* VideoTextureOf(const SceneQuad& quad);
    void DeleteUnused();

    uint32_t m_Programs[kProgramCount] = {0, 0, 0};
    ViewRendererGLESUniforms m_Uniforms[kProgramCount];
    int m_UsedProgram = -1;
    int m_Blending = -1;
    int m_MaxTextureSize = 0;
    bool m_BGRAUploads = false;
    std::unordered_map<const uikit::LayerImage*, Texture> m_Textures;
    uint64_t m_Frame = 0;
    uint64_t m_Uploads = 0;
    // The video pictures' converted textures, which m_Video owns.
    ViewVideoPictureGLES m_Video;
    std::unordered_map<const uikit::LayerImage*, Texture> m_VideoTextures;
    int m_DrawCalls = 0;
    bool m_Cutting = true;
    ViewDrawPlan m_Plan;
    // Per quad of the frame's scene.
    std::vector<ViewDrawPlan::PictureState> m_PictureStates;
    std::vector<Texture*> m_QuadTextures;
    std::vector<float> m_Vertices;
};
