#pragma once
// TreeImposterAtlas: one render texture holding a view of every tree
// prototype side by side, taken by a hidden orthographic camera from the
// current camera's pitch and yaw. Rendered again only when those change by a
// tenth of a degree or more; after 16 still updates rendered once more into a
// mip-mapped texture, which is used until the view moves again. Without
// render textures it is unsupported and does nothing.

#include <vector>

#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Rectf.h"

class Camera;
class GameObject;
class RenderTexture;
class TreeDatabase;
struct RuntimeTreePrototype;

class TreeImposterAtlas
{
public:
    static constexpr int kCellHeight = 256;
    static constexpr int kMaximumWidth = 2048;
    static constexpr int kStillUpdatesBeforeMipMaps = 16;

    explicit TreeImposterAtlas(TreeDatabase& database);
    ~TreeImposterAtlas();
    TreeImposterAtlas(const TreeImposterAtlas&) = delete;
    TreeImposterAtlas& operator=(const TreeImposterAtlas&) = delete;

    // True when the texture drawn into switched (the billboard material must follow).
    bool Update(Camera& camera);
    void RenderPrototype(const Rectf& rect, const RuntimeTreePrototype& prototype);
    // (1 - cos pitch, the smoothed steepness, at least 0.1).
    void GetBlendFactors(float& f1, float& f2) const;

    bool IsSupported() const { return m_Supported; }
    bool UsesMipMappedTexture() const { return m_UseMipMapped; }
    RenderTexture* GetTexture() const { return m_UseMipMapped ? m_MipMappedTexture : m_PlainTexture; }
    RenderTexture* GetPlainTexture() const { return m_PlainTexture; }
    RenderTexture* GetMipMappedTexture() const { return m_MipMappedTexture; }
    const std::vector<Rectf>& GetRects() const { return m_Rects; }
    const Matrix4x4f& GetCameraMatrix() const { return m_CameraMatrix; }
    int GetWidth() const { return m_Width; }
    int GetStillCount() const { return m_StillCount; }

    // The atlas width for prototypes of these aspects: the power of two nearest the summed cells, at most 2048.
    static int AtlasWidthFor(const std::vector<float>& aspects);

private:
    void Render(Camera& camera, float pitch, float yaw);

    TreeDatabase* m_Database;
    std::vector<Rectf> m_Rects;
    GameObject* m_CameraObject = nullptr;
    Camera* m_Camera = nullptr;
    RenderTexture* m_PlainTexture = nullptr;
    RenderTexture* m_MipMappedTexture = nullptr;
    bool m_Supported = false;
    float m_LastPitch;
    float m_LastYaw;
    bool m_UseMipMapped = true;
    int m_StillCount = 0;
    int m_Width = 0;
    Matrix4x4f m_CameraMatrix;
};
