/*
 * Carries one graphic's data from its setters to the canvas elements drawn for it. A setter stores
 * its value and calls MarkDirty, which adds bits to m_DirtyFlags and enters the renderer in the
 * manager's set for its current canvas; SyncToElements later copies just the flagged data to the
 * primary and mask-end elements. Transform and parent changes arrive as messages and either mark
 * bits or set hierarchyDirty on an element list, and collection then claims elements through
 * AttachToCanvas. Nothing can be copied before an element is claimed, so the bits wait until then.
 */
#include "Runtime/UI/CanvasRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/ComponentTransform.h"

namespace canvasrenderer_detail
{
// In SyncToElements the rebatch bit only decides for the matrix and rect steps; a copied colour,
// vertex array or material marks the batches dirty by itself.
constexpr uint16_t kSetColorBits = kCanvasDirtyColor | kCanvasDirtyRebatch;
constexpr uint16_t kSetVerticesBits = kCanvasDirtyRect | kCanvasDirtyBounds | kCanvasDirtyVertices | kCanvasDirtyRebatch;
constexpr uint16_t kSetMaterialBits = kCanvasDirtyMaterial | kCanvasDirtyRebatch;
// Rect, bounds, material, vertices, colour, even-inactive and rebatch: 0x001 + 0x004 + 0x008 +
// 0x020 + 0x040 + 0x200 + 0x400 = 0x66D. The even-inactive bit lets a cleared renderer empty its
// elements while its object is inactive.
constexpr uint16_t kClearBits = 0x66D;
constexpr uint16_t kGroupBits = kCanvasDirtyGroupAlpha | kCanvasDirtyRebatch;
constexpr uint16_t kTransformBits = kCanvasDirtyRect | kCanvasDirtyMatrix | kCanvasDirtyRebatch;
// Every dirty bit except even-inactive, because a newly claimed element holds none of this
// renderer's data yet. No other set here has the kind and hierarchy-order bits, so those two are
// written only after a claim.
constexpr uint16_t kNewSlotBits = 0x5FF;

struct StencilProperties
{
    FastPropertyName stencil = Tintforge::GetPropertyID("_Stencil");
    FastPropertyName op = Tintforge::GetPropertyID("_StencilOp");
    FastPropertyName readMask = Tintforge::GetPropertyID("_StencilReadMask");
    FastPropertyName writeMask = Tintforge::GetPropertyID("_StencilWriteMask");
    FastPropertyName colorMask = Tintforge::GetPropertyID("_ColorMask");
};

// Looked up each time rather than kept: the shader runtime numbers names afresh when the engine
// starts again in the same process.
StencilProperties Stencil()
{
    return StencilProperties();
}

// The integer part of a stored float, kept in range whatever was stored.
int64_t IntegerPart(float value)
{
    // NaN differs from itself and gives 0. The clamp keeps the conversion defined for infinities
    // and huge values, and the fraction is cut towards zero, so 2.9 gives 2.
    if (!(value == value))
        return 0;
    return int64_t(std::clamp(double(value), -1e12, 1e12));
}

Canvas* NearestCanvas(GameObject& gameObject)
{
    return static_cast<Canvas*>(FindComponentInSelfOrParents(gameObject, kCanvasClassID));
}

// The nearest canvas strictly above the canvas's object.
Canvas* CanvasAbove(Canvas& canvas)
{
    // The search starts at the parent, since from the canvas's own object it would find the same
    // canvas again.
    Transform* transform = TransformOfComponent(canvas);
    Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    return parent != nullptr ? NearestCanvas(parent->GetGameObject()) : nullptr;
}

void HandleTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<CanvasRenderer*>(receiver)->OnTransformChanged(data.GetInt());
}

void HandleGroupChanged(Object* receiver, int, MessageData&)
{
    static_cast<CanvasRenderer*>(receiver)->OnCanvasGroupChanged();
}

void RegisterClass()
{
    RegisterBaseClassIfMissing(kComponentClassID);
    Object::RegisterClass(kCanvasRendererClassID, kComponentClassID, "CanvasRenderer", sizeof(CanvasRenderer),
                          ProduceObject<CanvasRenderer>, false);
}

void InitializeClass()
{
    RegisterMessageHandler(kCanvasRendererClassID, kOnTransformChanged, HandleTransformChanged,
                           kOnTransformChanged.parameterKind);
    RegisterMessageHandler(kCanvasRendererClassID, kOnCanvasGroupChanged, HandleGroupChanged,
                           kOnCanvasGroupChanged.parameterKind);
}

// (cx - ex, cy - ey, 2 ex, 2 ey) of the box through the matrix; a zero rect for an empty box.
Rectf RectOfBounds(const Vector3f& low, const Vector3f& high, const Matrix4x4f& matrix)
{
    // The test is negated so that NaN corners fail it too, along with the inverted box
    // SyncToElements makes for zero vertices. For corners (0, 0, 0) and (10, 20, 0) moved by 3
    // along x, the centre is (8, 10), the extents (5, 10) and the rect (3, 0, 10, 20).
    if (!(low.x <= high.x && low.y <= high.y && low.z <= high.z))
        return Rectf();
    AABB box;
    box.SetMinMax(low, high);
    AABB transformed;
    TransformAABBSlow(box, matrix, transformed);
    return Rectf(transformed.center.x - transformed.extents.x, transformed.center.y - transformed.extents.y,
                 2.0f * transformed.extents.x, 2.0f * transformed.extents.y);
}
}

using namespace canvasrenderer_detail;

CanvasRenderer::CanvasRenderer(MemoryLabel label) : Component(label) {}

// Clear ends in MarkDirty, which can enter this renderer in a dirty set again, so ForgetRenderer
// must come last or the manager would keep a dead pointer. The slots are members of this object,
// so their lists let go of them first.
CanvasRenderer::~CanvasRenderer()
{
    if (m_PrimarySlot.list != nullptr)
        m_PrimarySlot.list->RemoveSlot(m_PrimarySlot);
    if (m_MaskEndSlot.list != nullptr)
        m_MaskEndSlot.list->RemoveSlot(m_MaskEndSlot);
    Clear();
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->ForgetRenderer(*this);
}

Canvas* CanvasRenderer::GetCanvas() const
{
    // Only a canvas in memory: a destroyed one is never loaded again from here.
    Object* object = m_CanvasID != 0 ? Object::IDToPointer(m_CanvasID) : nullptr;
    return object != nullptr && object->GetClassID() == kCanvasClassID ? static_cast<Canvas*>(object) : nullptr;
}

void CanvasRenderer::SetCanvas(Canvas* canvas)
{
    Canvas* old = GetCanvas();
    // The renderer leaves the old canvas's set but does not enter the new one's here; the next
    // MarkDirty does that, and m_DirtyFlags keeps whatever was still waiting.
    if (old != canvas)
        if (CanvasManager* manager = GetCanvasManagerPtr())
            if (old != nullptr)
                manager->RemoveDirtyRenderer(old, *this);
    m_CanvasID = canvas != nullptr ? canvas->GetInstanceID() : 0;
}

// Bits pile up until SyncToElements clears them, so several setter calls can share one copy. The
// set is chosen by the current canvas, so when that changes SetCanvas has to run first.
void CanvasRenderer::MarkDirty(uint16_t bits)
{
    m_DirtyFlags = uint16_t(m_DirtyFlags | bits);
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->AddDirtyRenderer(GetCanvas(), *this);
}

// ---- setters ----

void CanvasRenderer::SetColor(const ColorRGBA& color)
{
    if (!(color == m_Color))
        m_Color = color;
    MarkDirty(kSetColorBits);
}

void CanvasRenderer::SetIsMask(bool isMask)
{
    if (isMask == m_IsMask)
        return;
    m_IsMask = isMask;
    if (isMask)
        CreateMaskMaterials();
    else
        DestroyMaskMaterials();
    // A mask has a second, closing element, so the elements must be collected again; the
    // sibling-order flag sets hierarchyDirty on the list the renderer is in. The kind bit is not
    // marked here because AttachToCanvas marks it for the new elements.
    OnTransformChanged(kSiblingOrderChanged);
    MarkDirty(kSetMaterialBits);
}

void CanvasRenderer::SetMaterial(Material* material, Texture* texture)
{
    SetMaterialIDs(material != nullptr ? material->GetInstanceID() : 0,
                   texture != nullptr ? texture->GetInstanceID() : 0);
}

void CanvasRenderer::SetMaterialIDs(int32_t materialID, int32_t textureID)
{
    const bool materialChanged = materialID != m_MaterialID;
    if (materialChanged)
    {
        // The new ID is stored first because CreateMaskMaterials copies the material that
        // m_MaterialID names. The old copies go before that call, since it overwrites their IDs
        // without destroying them.
        m_MaterialID = materialID;
        DestroyMaskMaterials();
        if (m_IsMask)
            CreateMaskMaterials();
    }
    const bool textureChanged = textureID != m_TextureID;
    m_TextureID = textureID;
    if (materialChanged || textureChanged)
        MarkDirty(kSetMaterialBits);
}

void CanvasRenderer::SetVertices(const UIVertex* vertices, int count)
{
    if (vertices == nullptr)
        count = 0;
    if (UIVertex* target = ReplaceVertices(count))
        std::memcpy(target, vertices, size_t(count) * sizeof(UIVertex));
}

// The present array is handed back for rewriting only when the count is unchanged and nobody else
// holds it. SyncToElements gives the elements a share, so the first call after a sync normally
// makes a new array.
UIVertex* CanvasRenderer::ReplaceVertices(int count)
{
    if (count < 0)
        count = 0;
    // Elements may still point at the old array: it is replaced, never written, while shared. The
    // caller writes every vertex of a new array, so it is made without initialising them.
    if (count != m_VertexCount || m_Vertices.use_count() > 1)
        m_Vertices = count > 0 ? MakeUninitialisedVertexArray(size_t(count)) : nullptr;
    m_VertexCount = count;
    MarkDirty(kSetVerticesBits);
    return count > 0 ? m_Vertices.get() : nullptr;
}

void CanvasRenderer::ShareVertices(std::shared_ptr<UIVertex[]> vertices, int count)
{
    if (vertices == nullptr || count < 0)
        count = 0;
    m_Vertices = count > 0 ? std::move(vertices) : nullptr;
    m_VertexCount = count;
    MarkDirty(kSetVerticesBits);
}

// Keeps the mask flag, the canvas and the slots; only the drawn data returns to its defaults. With
// the material ID at 0 a mask has no base to copy, so both mask IDs stay 0.
void CanvasRenderer::Clear()
{
    if (m_VertexCount != 0)
    {
        m_Vertices.reset();
        m_VertexCount = 0;
    }
    m_Color = ColorRGBA(1, 1, 1, 1);
    if (m_MaterialID != 0)
    {
        m_MaterialID = 0;
        DestroyMaskMaterials();
        if (m_IsMask)
            CreateMaskMaterials();
    }
    m_TextureID = 0;
    MarkDirty(kClearBits);
}

int CanvasRenderer::GetAbsoluteDepth() const
{
    return m_PrimarySlot.IsAttached() ? m_PrimarySlot.absoluteDepth : -1;
}

// ---- mask materials ----

void CanvasRenderer::CreateMaskMaterials()
{
    Material* base = PPtr<Material>(m_MaterialID).Get();
    if (base == nullptr)
        return;
    const StencilProperties p = Stencil();
    const bool hasStencil = base->HasProperty(p.stencil);
    const float stencilValue = hasStencil ? base->GetFloat(p.stencil) : 0.0f;
    const int64_t s = hasStencil ? IntegerPart(stencilValue) : 0;
    // Sets the lowest clear bit of s, so nested masks each add a bit: s = 0 gives 1 with write
    // mask 1, s = 1 gives 3 with write mask 2, and s = 3 gives 7 with write mask 4. The opening
    // copy keeps the base's own stencil value as its read mask, while the closing copy reads with
    // the combined value.
    const float combined = float(s | (s + 1));

    Material* write = Material::CreateCopy(*base, kCanvasHideAndDontSave);
    if (base->HasProperty(p.op))
        write->SetFloat(p.op, 2.0f);
    if (base->HasProperty(p.readMask) && hasStencil)
        write->SetFloat(p.readMask, stencilValue);
    if (base->HasProperty(p.writeMask) && hasStencil)
        write->SetFloat(p.writeMask, float(s + 1));
    if (hasStencil)
        write->SetFloat(p.stencil, combined);
    m_MaskMaterialID = write->GetInstanceID();

    Material* end = Material::CreateCopy(*base, kCanvasHideAndDontSave);
    end->SetFloat(p.op, 1.0f);
    end->SetFloat(p.colorMask, 0.0f);
    if (base->HasProperty(p.readMask) && hasStencil)
        end->SetFloat(p.readMask, combined);
    if (base->HasProperty(p.writeMask) && hasStencil)
        end->SetFloat(p.writeMask, float(s + 1));
    if (hasStencil)
        end->SetFloat(p.stencil, combined);
    m_MaskEndMaterialID = end->GetInstanceID();
}

void CanvasRenderer::DestroyMaskMaterials()
{
    // The IDs are zeroed whether or not a material was found, so a second call does nothing.
    for (int32_t* id : {&m_MaskMaterialID, &m_MaskEndMaterialID})
    {
        if (Material* material = PPtr<Material>(*id).Get())
            DestroyObjectHighLevel(material, false);
        *id = 0;
    }
}

// ---- the canvas ----

void CanvasRenderer::FindCanvasAndMarkHierarchy(CanvasElementList* oldList)
{
    GameObject* gameObject = GetGameObjectPtr();
    Canvas* canvas = gameObject != nullptr ? NearestCanvas(*gameObject) : nullptr;
    SetCanvas(canvas);
    if (canvas == nullptr)
    {
        if (oldList != nullptr)
            oldList->hierarchyDirty = true;
        return;
    }
    canvas->GetElementList().hierarchyDirty = true;
    if (oldList != nullptr && oldList != &canvas->GetElementList())
        oldList->hierarchyDirty = true;
    // An empty canvas has no placeholder in its parent yet: the parent collects again too.
    for (Canvas* marked = canvas; marked != nullptr && marked->GetElementList().elements.empty();)
    {
        // With C inside B inside A, where C and B are empty and A has elements, C is already
        // marked; this marks B, then A, and the walk stops there.
        marked = CanvasAbove(*marked);
        if (marked != nullptr)
            marked->GetElementList().hierarchyDirty = true;
    }
}

Canvas* CanvasRenderer::AttachToCanvas(Canvas& rebuilding, int flags)
{
    GameObject* gameObject = GetGameObjectPtr();
    Canvas* canvas = gameObject != nullptr ? NearestCanvas(*gameObject) : nullptr;
    SetCanvas(canvas);
    if (canvas == &rebuilding)
    {
        // A mask is claimed twice, once for each slot, and a slot gives up its earlier element
        // before it takes another. A renderer of a different canvas claims nothing, and the
        // returned pointer tells the caller where it belongs.
        CanvasElementSlot& slot = (flags & kAttachMaskEnd) ? m_MaskEndSlot : m_PrimarySlot;
        if (slot.list != nullptr)
            slot.list->RemoveSlot(slot);
        rebuilding.GetElementList().AddSlotElement(slot);
        MarkDirty(kNewSlotBits);
    }
    return canvas;
}

void CanvasRenderer::SyncToElements()
{
    // Leaving early keeps m_DirtyFlags, so an unattached or inactive renderer loses nothing: the
    // manager empties its set, but the next MarkDirty enters the renderer again and the older bits
    // are copied along.
    if (m_DirtyFlags == 0 || (!m_PrimarySlot.IsAttached() && !m_MaskEndSlot.IsAttached()))
        return;
    GameObject* gameObject = GetGameObjectPtr();
    if ((gameObject == nullptr || !gameObject->IsActiveInHierarchy()) && (m_DirtyFlags & kCanvasDirtyEvenInactive) == 0)
        return;

    CanvasElement* primary = m_PrimarySlot.list != nullptr ? m_PrimarySlot.list->ElementOf(m_PrimarySlot) : nullptr;
    CanvasElement* maskEnd = m_MaskEndSlot.list != nullptr ? m_MaskEndSlot.list->ElementOf(m_MaskEndSlot) : nullptr;
    struct Target
    {
        CanvasElement* element;
        CanvasElementList* list;
        bool isMaskEnd;
    };
    const Target targets[2] = {{primary, m_PrimarySlot.list, false}, {maskEnd, m_MaskEndSlot.list, true}};
    const uint16_t dirty = m_DirtyFlags;
    // Without this bit a new matrix or rect reaches the element but leaves the batches as they
    // are, which is what OnTransformChanged asks for on its short path.
    const bool rebatchConditional = (dirty & kCanvasDirtyRebatch) != 0;
    Transform* transform = TransformOfComponent(*this);
    Canvas* canvas = GetCanvas();

    // The order of the steps matters: the rect is computed from the matrix and bounds written
    // before it, and the material is picked by the kind written before it.
    for (const Target& target : targets)
    {
        if (target.element == nullptr)
            continue;
        CanvasElement& e = *target.element;
        bool rebatch = false;
        if (dirty & kCanvasDirtyHierarchyOrder)
        {
            // Both elements take the primary's index, so a mask-end element carries the order of
            // its own mask.
            e.hierarchyOrder = m_PrimarySlot.elementIndex;
            rebatch = true;
        }
        if ((dirty & kCanvasDirtyMatrix) && transform != nullptr)
        {
            MultiplyMatrices3x4(target.list->canvasMatrix, transform->GetLocalToWorldMatrix(), e.matrix);
            rebatch |= rebatchConditional;
        }
        if (dirty & kCanvasDirtyVertices)
        {
            e.vertices = m_Vertices;
            e.vertexCount = m_VertexCount;
            rebatch = true;
        }
        if (dirty & kCanvasDirtyBounds)
        {
            Vector3f low(kCanvasInfinity, kCanvasInfinity, kCanvasInfinity);
            Vector3f high(-kCanvasInfinity, -kCanvasInfinity, -kCanvasInfinity);
            for (int i = 0; i < m_VertexCount; ++i)
            {
                const Vector3f& p = m_Vertices[size_t(i)].position;
                low = Vector3f(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
                high = Vector3f(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
            }
            e.localBoundsMin = low;
            e.localBoundsMax = high;
            rebatch = true;
        }
        if (dirty & kCanvasDirtyRect)
        {
            e.rect = RectOfBounds(e.localBoundsMin, e.localBoundsMax, e.matrix);
            rebatch |= rebatchConditional;
        }
        if (dirty & kCanvasDirtyKind)
        {
            e.kind = target.isMaskEnd ? kCanvasElementStencilMaskEnd
                                      : (m_IsMask ? kCanvasElementStencilMask : kCanvasElementNormal);
            rebatch = true;
        }
        if (dirty & kCanvasDirtyColor)
        {
            e.color = m_Color;
            rebatch = true;
        }
        if (dirty & kCanvasDirtyGroupAlpha)
        {
            Transform* canvasTransform = canvas != nullptr ? TransformOfComponent(*canvas) : nullptr;
            e.groupAlpha = CanvasGroup::GetInheritedAlpha(transform, canvasTransform, 1.0f);
            rebatch = true;
        }
        if (dirty & kCanvasDirtyMaterial)
        {
            e.material = e.kind == kCanvasElementStencilMaskEnd ? m_MaskEndMaterialID
                         : e.kind == kCanvasElementStencilMask  ? m_MaskMaterialID
                                                                : m_MaterialID;
            e.texture = m_TextureID;
            rebatch = true;
        }
        if (rebatch)
            target.list->batchesDirty = true;
    }
    m_DirtyFlags = 0;
}

void CanvasRenderer::OnTransformChanged(int flags)
{
    // Only the first message after attachment gets this treatment. If it merely comes down from an
    // ancestor and the canvas is not pixel-perfect, a new matrix and rect are enough, and the
    // method ends with no hierarchy work and no rebatch bit.
    if (m_NewlyAttached)
    {
        m_NewlyAttached = false;
        Canvas* canvas = GetCanvas();
        const bool pixelPerfect =
            canvas != nullptr && canvas->GetRenderMode() != Canvas::kWorldSpace && canvas->GetPixelPerfect();
        if ((flags & kInheritedFromAncestor) && !pixelPerfect)
        {
            MarkDirty(kCanvasDirtyRect | kCanvasDirtyMatrix);
            return;
        }
    }
    if (flags & kParentChanged)
    {
        if (CanvasManager* manager = GetCanvasManagerPtr())
            manager->RemoveDirtyRenderer(GetCanvas(), *this);
        FindCanvasAndMarkHierarchy(m_PrimarySlot.list);
    }
    if ((flags & kSiblingOrderChanged) && m_PrimarySlot.list != nullptr)
        m_PrimarySlot.list->hierarchyDirty = true;
    if (flags & (kPositionChanged | kRotationChanged | kScaleChanged))
    {
        Canvas* canvas = GetCanvas();
        if (canvas != nullptr && canvas->GetRenderMode() != Canvas::kWorldSpace && canvas->GetPixelPerfect())
        {
            MessageData none;
            SendMessage(kOnRectTransformDimensionsChange, none);
        }
    }
    // A list waiting to be collected gives its renderers new elements marked with kNewSlotBits,
    // which already include the transform bits.
    if (m_PrimarySlot.list != nullptr && m_PrimarySlot.list->hierarchyDirty)
        return;
    MarkDirty(kTransformBits);
}

void CanvasRenderer::OnCanvasGroupChanged()
{
    MarkDirty(kGroupBits);
}

void CanvasRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Component::AwakeFromLoad(mode);
    GameObject* gameObject = GetGameObjectPtr();
    // Only an active renderer without a primary element looks for its canvas here, and a load
    // through the persistent manager skips the search.
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy() && !m_PrimarySlot.IsAttached() &&
        (mode & kPersistentManagerAwakeFromLoad) == 0)
        FindCanvasAndMarkHierarchy(nullptr);
}

void CanvasRenderer::CheckConsistency()
{
    if (m_PrimarySlot.list != nullptr)
        m_PrimarySlot.list->hierarchyDirty = true;
}

void CanvasRenderer::RegisterClass()
{
    RegisterClassCallbacks(kCanvasRendererClassID, canvasrenderer_detail::RegisterClass,
                           canvasrenderer_detail::InitializeClass, nullptr, nullptr);
}

void RegisterCanvasRendererClass()
{
    CanvasRenderer::RegisterClass();
}
