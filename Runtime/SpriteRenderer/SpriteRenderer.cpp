/*
 * Draws sprites tinted by a colour, either one at a time through the dynamic vertex buffer or many
 * at once as dynamic batches. A renderer stores its sprite as an instance ID and resolves it when
 * needed. Whenever that ID changes, by loading, by SetSprite or by an animation clip, the bounds
 * are marked dirty and the sprite's texture is written to the renderer's custom property block,
 * which both draw paths apply before drawing. Class registration also installs the batch function,
 * the animation binding, the sprite lookup for 2D code and the default material, and cleanup takes
 * most of these down again.
 */
#include "Runtime/SpriteRenderer/SpriteRenderer.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "Runtime/Assets/BuiltinResourceManager.h"
#include "Runtime/Batching/BatchInstance.h"
#include "Runtime/Batching/RendererBatchFunctions.h"
#include "Runtime/GfxDevice/BatchVertexTransforms.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Modules/AnimationBindingRegistry.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformType.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/CustomPropertyBlock.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/VertexData/VertexFormat.h"

namespace spriterenderer_detail
{
constexpr int kSpriteBindingKind = 23;
constexpr int32_t kColorNodeFlag = 0x200000;
// Instance ID of the default material, 0 until it is loaded. Read it through
// GetDefaultSpriteMaterial, which loads it on demand.
int32_t g_DefaultSpriteMaterial = 0;

// Lets Transfer decide at compile time whether to describe the colour as a node of its own.
template <class TransferFunction>
constexpr bool IsTypeTree()
{
    return std::is_same_v<TransferFunction, TypeTreeTransfer>;
}

// Adding 0.5 rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128. Clamping comes first
// because converting a float outside the byte's range is undefined.
uint8_t PackChannel(float value)
{
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Sprites with indices only; others draw nothing.
bool HasGeometry(const Sprite* sprite)
{
    return sprite != nullptr && !sprite->GetRenderData().indices.empty();
}

// Both draw paths take their channel mask from here, so a sprite gets the same vertex layout drawn
// alone or in a batch.
uint32_t ChunkChannels(const VertexChannelBinding& channels)
{
    return Sprite::GetAvailableChannels(channels.GetSourceMask());
}

// sprites[i] is run[i]'s sprite, looked up once for the run and its draw.
void DrawBatch(const BatchInstance* run, Sprite* const* sprites, size_t count, uint32_t indexTotal,
               uint32_t vertexTotal, const VertexChannelBinding& channels)
{
    GfxDevice& device = *GetGfxDevice();
    // The first renderer's properties serve the whole run, so all instances passed in must agree
    // on them, the texture included.
    static_cast<const SpriteRenderer*>(run[0].renderer)->ApplyCustomProperties(device);
    // The number is read ahead so that each sprite can be stamped with it while batching; the
    // matching fence is inserted after the draw has ended.
    const uint32_t fence = device.GetNextCPUFence();
    device.BeginDynamicBatching(channels, ChunkChannels(channels), vertexTotal, indexTotal, kDrawIndexedTriangles);
    for (size_t i = 0; i < count; ++i)
    {
        const SpriteRenderer& renderer = *static_cast<const SpriteRenderer*>(run[i].renderer);
        Sprite* sprite = sprites[i];
        // A run may contain renderers without a sprite or without indices. RenderMultiple leaves
        // them in place so that the run stays one contiguous range.
        if (!HasGeometry(sprite))
            continue;
        sprite->SetDrawFence(fence);
        const SpriteRenderData& data = sprite->GetRenderData();
        device.DynamicBatchSprite(&run[i].worldMatrix, data.vertices.data(), static_cast<uint32_t>(data.vertices.size()),
                                  data.indices.data(), static_cast<uint32_t>(data.indices.size()),
                                  renderer.GetPackedColor());
    }
    device.SetInverseScale(1.0f);
    device.EndDynamicBatching(0);
    device.InsertCPUFence();
}

// Callback for 2D code, which may hand in any component; the class check has to come before the
// cast.
Object* SpriteOfRenderer(Component& renderer)
{
    if (!renderer.IsDerivedFrom(kSpriteRendererClassID))
        return nullptr;
    return static_cast<SpriteRenderer&>(renderer).GetSprite();
}

// Clips animate which sprite a renderer shows.
class SpriteRendererAnimationBinding final : public IAnimationBinding
{
public:
    ~SpriteRendererAnimationBinding() = default;
    // The sprite reference is the one thing animated here, so the float functions do nothing.
    float ReadFloat(const BoundGenericValue&) const override { return 0.0f; }
    void WriteFloat(const BoundGenericValue&, float) const override {}
    // Goes through SetSprite so that bounds and texture follow the clip. Writing the same sprite
    // again returns early there, which keeps repeated samples cheap.
    void WriteObjectReference(const BoundGenericValue& bound, int32_t instanceID) const override
    {
        if (bound.target != nullptr)
            static_cast<SpriteRenderer*>(bound.target)->SetSprite(instanceID);
    }
    int32_t ReadObjectReference(const BoundGenericValue& bound) const override
    {
        return bound.target != nullptr ? static_cast<SpriteRenderer*>(bound.target)->GetSpriteID() : 0;
    }
    bool AttributeFromText(const std::string& attribute, bool isObjectReference,
                           GenericBinding& binding) const override
    {
        // Both conditions are needed: a float curve on the same name is refused. With a single
        // attribute, 0 is enough to identify it.
        if (attribute != "m_Sprite" || !isObjectReference)
            return false;
        binding.attribute = 0;
        return true;
    }
    int32_t Bind(Object&, const GenericBinding&, BoundGenericValue&) const override { return kSpriteClassID; }
};
// Owned here. RegisterRecord creates it once and CleanupClass deletes it.
SpriteRendererAnimationBinding* g_Binding = nullptr;

// Runs when graphics are initialized and again from GetDefaultSpriteMaterial when the material is
// gone. A missing resource leaves the ID at 0.
void LoadDefaultSpriteMaterial()
{
    Material* material = GetBuiltinResource<Material>("Sprites-Default.mat");
    g_DefaultSpriteMaterial = material != nullptr ? material->GetInstanceID() : 0;
}

void RegisterRecord()
{
    RegisterBaseClassIfMissing(kRendererClassID);
    Object::RegisterClass(kSpriteRendererClassID, kRendererClassID, "SpriteRenderer", sizeof(SpriteRenderer),
                          ProduceObject<SpriteRenderer>, false);
    GetGlobalCallbacks().graphicsInitialized.Register(LoadDefaultSpriteMaterial);
    if (g_Binding == nullptr)
        g_Binding = new SpriteRendererAnimationBinding();
    GetAnimationBindingRegistry().Register(kSpriteRendererClassID, kSpriteBindingKind, g_Binding);
}

void InitializeClass()
{
    // Reads the current table, changes one entry and writes the table back, so the functions set
    // by other renderers are kept.
    RendererBatchFunctions functions = GetRendererBatchFunctions();
    functions.renderSpriteRendererBatch = SpriteRenderer::RenderMultiple;
    SetRendererBatchFunctions(functions);
    SetSpriteOfRenderer2D(SpriteOfRenderer);
}

void CleanupClass()
{
    // Unregistered before it is deleted, so the registry does not hold a pointer to a destroyed
    // binding.
    GetAnimationBindingRegistry().Unregister(kSpriteRendererClassID, kSpriteBindingKind);
    delete g_Binding;
    g_Binding = nullptr;
    GetGlobalCallbacks().graphicsInitialized.Unregister(LoadDefaultSpriteMaterial);
    SetSpriteOfRenderer2D(nullptr);
    g_DefaultSpriteMaterial = 0;
}
}  // namespace spriterenderer_detail

using namespace spriterenderer_detail;

SpriteRenderer::SpriteRenderer(MemoryLabel label) : Renderer(kRendererTypeSprite, label)
{
    m_CastShadows = false;
    m_ReceiveShadows = false;
}

void SpriteRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeFromLoad(mode);
    // Loading writes m_Sprite directly and bypasses SetSprite, so the same two updates are made
    // here.
    MarkBoundsDirty();
    UpdateSpriteProperties();
}

void SpriteRenderer::ResetToContextDefaults()
{
    Renderer::ResetToContextDefaults();
    // The slot has to exist before a material is put into index 0.
    SetMaterialCount(1);
    SetMaterial(GetDefaultSpriteMaterial(), 0);
}

// One description of the fields for reading, writing, remapping and the type tree. The order of
// the calls is the stored layout, so moving or adding a field changes the data format.
template <class TransferFunction>
void SpriteRenderer::Transfer(TransferFunction& transfer)
{
    Renderer::Transfer(transfer);
    transfer.TransferPPtr(m_Sprite, "m_Sprite", "PPtr<Sprite>");
    // The type tree wraps the four floats in a ColorRGBA node. Binary transfers skip the node and
    // handle just the floats, in the same order.
    if constexpr (IsTypeTree<TransferFunction>())
    {
        transfer.BeginTransfer("m_Color", "ColorRGBA", &m_Color, kNoFieldFlags);
        transfer.AddActiveMetaFlags(kColorNodeFlag);
    }
    // Remapping is about object references, and the colour holds none.
    if constexpr (!std::is_same_v<TransferFunction, RemapPPtrTransfer>)
    {
        transfer.Transfer(m_Color.r, "r");
        transfer.Transfer(m_Color.g, "g");
        transfer.Transfer(m_Color.b, "b");
        transfer.Transfer(m_Color.a, "a");
    }
    if constexpr (IsTypeTree<TransferFunction>())
        transfer.EndTransfer();
    transfer.Align();
}

void SpriteRenderer::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void SpriteRenderer::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void SpriteRenderer::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void SpriteRenderer::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "SpriteRenderer", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

// Resolved anew on each call and null when the ID leads to no sprite, so callers have to check the
// result.
Sprite* SpriteRenderer::GetSprite() const
{
    return CastResolvedObject<Sprite>(ResolveInstanceID(m_Sprite));
}

void SpriteRenderer::SetSprite(int32_t sprite)
{
    // Compares IDs alone: setting the same sprite again does not pick up changes made to that
    // sprite's texture or bounds.
    if (sprite == m_Sprite)
        return;
    m_Sprite = sprite;
    MarkBoundsDirty();
    UpdateSpriteProperties();
}

uint32_t SpriteRenderer::GetPackedColor() const
{
    // Converted to the active colour space before packing, while the channels are still floats.
    // Red ends up in the lowest byte and alpha in the highest, so opaque red is 0xFF0000FF. Each
    // byte is widened before its shift, since 255 << 24 does not fit a signed int.
    const Vector4f c = ColorToActiveSpace(Vector4f(m_Color.r, m_Color.g, m_Color.b, m_Color.a));
    return static_cast<uint32_t>(PackChannel(c.x)) | static_cast<uint32_t>(PackChannel(c.y)) << 8 |
           static_cast<uint32_t>(PackChannel(c.z)) << 16 | static_cast<uint32_t>(PackChannel(c.w)) << 24;
}

void SpriteRenderer::UpdateSpriteProperties()
{
    Sprite* sprite = GetSprite();
    // Without a sprite the block keeps its previous values; HasGeometry stops such a renderer from
    // drawing.
    if (sprite == nullptr)
        return;
    // Looked up each time: the property IDs are handed out again when the engine starts again.
    const FastPropertyName mainTex = Tintforge::GetPropertyID("_MainTex");
    const FastPropertyName mainTexTexelSize = Tintforge::GetPropertyID("_MainTex_TexelSize");
    CustomPropertyBlock& block = GetOrCreateCustomProperties();
    Texture2D* texture = CastResolvedObject<Texture2D>(ResolveInstanceID(sprite->GetRenderData().texture));
    block.SetTexture(mainTex, kTexDim2D, texture != nullptr ? static_cast<int32_t>(texture->GetTextureID()) : 0);
    // Holds 1/width, 1/height, width, height: a 256 x 128 texture gives (0.00390625, 0.0078125,
    // 256, 128). All four stay 0 without a texture or with an empty one, which also avoids
    // dividing by zero.
    float texelSize[4] = {0, 0, 0, 0};
    if (texture != nullptr && texture->GetDataWidth() > 0 && texture->GetDataHeight() > 0)
    {
        const float width = static_cast<float>(texture->GetDataWidth());
        const float height = static_cast<float>(texture->GetDataHeight());
        texelSize[0] = 1.0f / width;
        texelSize[1] = 1.0f / height;
        texelSize[2] = width;
        texelSize[3] = height;
    }
    block.SetVector(mainTexTexelSize, texelSize);
    // Has to follow both writes, so that the hash matches the finished block.
    UpdateCustomPropertiesHash();
}

void SpriteRenderer::UpdateLocalAABB()
{
    Sprite* sprite = GetSprite();
    // Without a sprite the bounds shrink to a point at the origin instead of keeping the old
    // sprite's size.
    m_LocalBounds = sprite != nullptr ? sprite->GetBounds() : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

void SpriteRenderer::UpdateTransformInfo()
{
    if (m_TransformDirty)
    {
        Transform* transform = GetTransformForRendering();
        // Leaves all bounds as they were, since there is no matrix to transform them with.
        if (transform == nullptr)
            return;
        // Clears the two low bits of the type and marks the transform as non-uniformly scaled,
        // whatever the matrix holds; the inverse scale is fixed at 1 to go with it.
        m_TransformType = (transform->GetLocalToWorldMatrixAndType(m_WorldMatrix) & ~3) | kNonUniformScaleTransform;
        m_InverseScale = 1.0f;
    }
    if (m_BoundsDirty)
        UpdateLocalAABB();
    // Done on every call that gets here, because either a new matrix or new local bounds changes
    // the result.
    TransformAABB(m_LocalBounds, m_WorldMatrix, m_WorldBounds);
}

void SpriteRenderer::Render(int, const VertexChannelBinding& channels)
{
    Sprite* sprite = GetSprite();
    if (!HasGeometry(sprite))
        return;
    GfxDevice& device = *GetGfxDevice();
    const SpriteRenderData& data = sprite->GetRenderData();
    const uint32_t channelMask = ChunkChannels(channels);
    const uint32_t vertexCount = static_cast<uint32_t>(data.vertices.size());
    const uint32_t indexCount = static_cast<uint32_t>(data.indices.size());
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // Without room in the buffer the sprite is not drawn, and there is no chunk to release.
    if (!vbo.GetChunk(channelMask, vertexCount, indexCount, kDrawIndexedTriangles, &vertices, &indices))
        return;
    // Takes a default-constructed matrix, not the renderer's world matrix; DrawBatch, in contrast,
    // hands each instance's world matrix to the device.
    TransformSpriteVertices(Matrix4x4f(), data.vertices.data(), static_cast<int>(vertexCount * sizeof(SpriteVertex)),
                            vertices, GetPackedColor(), (channelMask & kNormalChannelMask) != 0,
                            (channelMask & kTangentChannelMask) != 0);
    std::copy(data.indices.begin(), data.indices.end(), static_cast<uint16_t*>(indices));
    // The chunk is filled first, then released with the counts written, and drawn last, after the
    // properties are set.
    vbo.ReleaseChunk(vertexCount, indexCount);
    ApplyCustomProperties(device);
    vbo.DrawChunk(channels);
}

void SpriteRenderer::RenderMultiple(const BatchInstance* instances, size_t count, const VertexChannelBinding& channels)
{
    // Drawing calls nothing that batches sprites again.
    thread_local std::vector<Sprite*> sprites;
    sprites.clear();
    for (size_t i = 0; i < count; ++i)
        sprites.push_back(static_cast<const SpriteRenderer*>(instances[i].renderer)->GetSprite());
    // A run covers the entries from runStart up to i, and the totals count what those entries add.
    // Each draw must move runStart and the totals together.
    size_t runStart = 0;
    uint32_t indexTotal = 0, vertexTotal = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const Sprite* sprite = sprites[i];
        if (sprite == nullptr)
            continue;
        const uint32_t indices = static_cast<uint32_t>(sprite->GetRenderData().indices.size());
        const uint32_t vertices = static_cast<uint32_t>(sprite->GetRenderData().vertices.size());
        // With a limit of 100, say, sprites of 60, 30 and 20 indices give 60 + 30 = 90, which
        // fits, then 110, which does not: the first two are drawn and the third starts the next
        // run.
        if (indexTotal + indices <= kMaxBatchIndices)
        {
            indexTotal += indices;
            vertexTotal += vertices;
            continue;
        }
        // A total of 0 means that the entries since runStart have nothing to draw, so moving
        // runStart past them loses no sprite.
        if (indexTotal == 0)
        {
            // Too large for any batch: alone, and the next run starts after it.
            DrawBatch(instances + i, sprites.data() + i, 1, indices, vertices, channels);
            runStart = i + 1;
            continue;
        }
        DrawBatch(instances + runStart, sprites.data() + runStart, i - runStart, indexTotal, vertexTotal, channels);
        runStart = i;
        indexTotal = indices;
        vertexTotal = vertices;
        // The sprite that closed the last run may itself exceed the limit. It is drawn alone, and
        // the next run starts empty behind it.
        if (indexTotal > kMaxBatchIndices)
        {
            DrawBatch(instances + i, sprites.data() + i, 1, indices, vertices, channels);
            runStart = i + 1;
            indexTotal = vertexTotal = 0;
        }
    }
    // Draws what is left after the loop. A rest without indices, or a count of 0, draws nothing.
    if (indexTotal > 0)
        DrawBatch(instances + runStart, sprites.data() + runStart, count - runStart, indexTotal, vertexTotal,
                  channels);
}

void RegisterSpriteRendererClass()
{
    RegisterClassCallbacks(kSpriteRendererClassID, RegisterRecord, InitializeClass, nullptr, CleanupClass);
}

int32_t GetDefaultSpriteMaterial()
{
    // Checks that the object still exists, not just that the ID is set, so a destroyed material is
    // loaded again. The result is 0 if loading fails, and the next call tries once more.
    if (CastResolvedObject<Material>(ResolveInstanceID(g_DefaultSpriteMaterial)) == nullptr)
        LoadDefaultSpriteMaterial();
    return g_DefaultSpriteMaterial;
}
