#pragma once
// Running a camera's image filters: the scene is drawn into a texture with a
// depth buffer when the camera has filters, and each stage (opaque, final)
// passes the image from texture to texture through its filters, the last one
// writing the stage's destination. Every texture comes from the temporary pool
// and goes back to it within the camera's frame.

#include "Runtime/GfxDevice/RenderSurface.h"

class ImageFilterList;
class RenderTexture;

class ImageFilters
{
public:
    explicit ImageFilters(const ImageFilterList& list) : m_List(list) {}
    ~ImageFilters();
    ImageFilters(const ImageFilters&) = delete;
    ImageFilters& operator=(const ImageFilters&) = delete;

    // Takes the two textures of this frame: the first (with depth) that the scene is drawn into,
    // the second (without). Nothing without filters unless needsTemp.
    void Prepare(bool needsTemp, bool hdr, int antiAliasing);
    // Runs one stage into destination (null: the back buffer).
    void Render(RenderTexture* destination, bool needsTemp, bool opaqueStage, bool direct, bool hdr);

    RenderTexture* GetFirstTexture() const { return m_First; }
    RenderTexture* GetSecondTexture() const { return m_Second; }
    // The texture holding the result of the last stage run.
    RenderTexture* GetLastTarget() const { return m_LastTarget; }
    // Where a stage reads the scene: the second texture once opaque filters wrote into it.
    RenderTexture* GetSourceTexture(bool needsTemp, bool direct) const;

private:
    RenderTexture* CreateSpare(bool hdr, bool linear) const;
    void ReturnToPool(RenderTexture*& texture);

    const ImageFilterList& m_List;
    RenderTexture* m_First = nullptr;
    RenderTexture* m_Second = nullptr;
    RenderTexture* m_LastTarget = nullptr;
};

// Render textures can take filters (they are enabled and may have any size) and the copy
// shader is there.
bool CanUseImageFilters();
// A temporary texture of the camera's size for filters, marked upright.
RenderTexture* CreateImageFilterTexture(bool withDepth, bool hdr, bool linear, int antiAliasing);
// The surfaces to draw into for a texture (null: the back buffer). Inside a filter, the stage's
// destination of the stage source's size keeps the scene's depth buffer attached.
void GetRenderTargetSurfaces(RenderTexture* texture, RenderSurfaceHandle& color, RenderSurfaceHandle& depth);
