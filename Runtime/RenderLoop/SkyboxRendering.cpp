/*
 * Draws the sky as a large cube centred on the camera. RenderSkybox sets the world matrix and,
 * outside stereo, a projection that the far plane cannot clip, then lets the material's pass count
 * choose the route. Six passes mean one flat texture per face, drawn through the dynamic vertex
 * buffer; with another count each pass draws the whole cube with directions as texture
 * coordinates. Both routes read the same face table.
 */
#include "Runtime/RenderLoop/SkyboxRendering.h"

#include <cstring>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/GfxMatricesScope.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/VertexData/VertexFormat.h"

namespace skyboxrendering_detail
{
struct SkyVertex
{
    // Copied as raw bytes into a chunk with position and first texture coordinate channels, so the
    // order and the five tightly packed floats must match that layout.
    float x, y, z, u, v;
};

// Six faces of four vertices, in pass order: +z, -z, +x, -x, +y, -y.
const SkyVertex kFaces[6][4] = {
    {{-1, 1, 1, 0, 1}, {1, 1, 1, 1, 1}, {1, -1, 1, 1, 0}, {-1, -1, 1, 0, 0}},
    {{1, 1, -1, 0, 1}, {-1, 1, -1, 1, 1}, {-1, -1, -1, 1, 0}, {1, -1, -1, 0, 0}},
    {{1, 1, 1, 0, 1}, {1, 1, -1, 1, 1}, {1, -1, -1, 1, 0}, {1, -1, 1, 0, 0}},
    {{-1, 1, -1, 0, 1}, {-1, 1, 1, 1, 1}, {-1, -1, 1, 1, 0}, {-1, -1, -1, 0, 0}},
    {{-1, 1, -1, 0, 1}, {1, 1, -1, 1, 1}, {1, 1, 1, 1, 0}, {-1, 1, 1, 0, 0}},
    {{-1, -1, 1, 0, 1}, {1, -1, 1, 1, 1}, {1, -1, -1, 1, 0}, {-1, -1, -1, 0, 0}},
};

// Pass number and face number are the same index, so reordering kFaces would put textures on the
// wrong sides. A face whose chunk or pass cannot be had is skipped and the others are still drawn.
void DrawFacePasses(GfxDevice& device, Material& material, Shader* shader)
{
    DynamicVBO& vbo = device.GetDynamicVBO();
    for (int face = 0; face < 6; ++face)
    {
        void* vertices = nullptr;
        void* indices = nullptr;
        if (!vbo.GetChunk(kPositionChannelMask | kTexCoord0ChannelMask, 4, 0, kDrawQuads, &vertices, &indices))
            continue;
        std::memcpy(vertices, kFaces[face], sizeof kFaces[face]);
        // The four vertices are handed back before the draw; the chunk has no indices.
        vbo.ReleaseChunk(4, 0);
        if (const VertexChannelBinding* channels = material.SetPassWithShader(face, shader, shader != nullptr ? shader->GetActiveSubShaderIndex() : 0))
            vbo.DrawChunk(*channels);
    }
}

void DrawCubeMapPasses(GfxDevice& device, Material& material, Shader* shader, int passCount)
{
    for (int pass = 0; pass < passCount; ++pass)
    {
        if (material.SetPassWithShader(pass, shader, shader != nullptr ? shader->GetActiveSubShaderIndex() : 0) == nullptr)
            continue;
        device.ImmediateBegin(kPrimitiveQuads);
        for (const auto& face : kFaces)
            for (const SkyVertex& vertex : face)
            {
                // The corner position doubles as the lookup direction. A cube map lookup ignores
                // the vector's length, so it needs no normalising, and u and v go unused here.
                device.ImmediateTexCoordAll(vertex.x, vertex.y, vertex.z);
                device.ImmediateVertex(vertex.x, vertex.y, vertex.z);
            }
        device.ImmediateEnd();
    }
}
}  // namespace skyboxrendering_detail

using namespace skyboxrendering_detail;

Matrix4x4f GetSkyboxProjection(Camera& camera)
{
    const float nearPlane = camera.GetNear() * 0.01f;
    Matrix4x4f projection;
    if (camera.GetOrthographic())
        projection.SetIdentity();
    else
        projection = camera.CalculateProjectionForNearPlane(nearPlane);
    // With these entries a perspective point at depth d gets z / w = 0.999999 - 1.999999 * near /
    // d: -1 at the near plane and just under 1 however far away, so the sky stays behind the scene
    // without being clipped. On the identity base of an orthographic camera, the -1 in the last
    // row makes w grow with depth too.
    projection.Get(2, 2) = -0.999999f;
    projection.Get(3, 2) = -1.0f;
    projection.Get(2, 3) = -1.999999f * nearPlane;
    return projection;
}

// The factor 0.57735026 is one over the square root of 3, the ratio of a cube's half side to its
// corner distance. A far clip of 1000 in stereo gives about 571.6, with corners 990 away; without
// stereo the scale is 10000.
float GetSkyboxScale(float farClip, bool stereo)
{
    // An eye's projection stays as the stereo step set it, so the cube must fit inside its far plane.
    if (stereo)
        return farClip * 0.99f * 0.57735026f;
    // The sky's own projection has no far plane; a far clip near the float limit must not give an
    // infinite cube.
    const double scale = double(farClip) * 10.0;
    return scale < double(std::numeric_limits<float>::max()) ? float(scale) : std::numeric_limits<float>::max();
}

void RenderSkybox(Material* material, Camera& camera)
{
    GfxDevice* device = GetGfxDevice();
    if (material == nullptr || device == nullptr)
        return;
    GfxMatricesScope matrices(*device);
    const bool stereo = camera.GetStereoEnabled();
    const float scale = GetSkyboxScale(camera.GetFar(), stereo);
    Matrix4x4f world;
    world.SetScale(Vector3f(scale, scale, scale));
    const Vector3f position = camera.GetPosition();
    // Written after SetScale so that the translation is not scaled. Following the camera keeps the
    // cube's faces at a constant distance as it moves.
    world.Get(0, 3) = position.x;
    world.Get(1, 3) = position.y;
    world.Get(2, 3) = position.z;
    device->SetWorldMatrix(world);
    if (!stereo)
        device->SetProjectionMatrix(GetSkyboxProjection(camera));
    // May be null; both draw helpers then pass sub-shader index 0.
    Shader* shader = material->GetShader();
    const int passCount = material->GetPassCount();
    if (passCount == 6)
        DrawFacePasses(*device, *material, shader);
    else
        DrawCubeMapPasses(*device, *material, shader, passCount);
}
