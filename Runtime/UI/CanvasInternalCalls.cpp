/*
 * Binds script-level UI methods to engine objects. Each bound function turns its managed wrapper
 * into an engine object through Required, which raises on a missing receiver, or through Optional,
 * which lets null through, and then forwards to the engine method. No state is kept here; apart
 * from the vertex calls, which check and clamp their input, the functions only convert arguments
 * and results. RegisterCanvasInternalCalls ties each function to the name under which scripts
 * reach it.
 */
#include "Runtime/UI/CanvasInternalCalls.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Platform/Managed/Managed.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/RectTransformUtility.h"
#include "Runtime/UI/UIVertex.h"

namespace canvasinternalcalls_detail
{
// A required receiver: missing or destroyed raises before anything changes.
template <class T>
T& Required(managed::Object* wrapper)
{
    ::Object* object = ScriptingWrapperToObject(wrapper, T::kClassID);
    // The exact class first: the derivation table is the slower test.
    if (object == nullptr || (object->GetClassID() != T::kClassID && !object->IsDerivedFrom(T::kClassID)))
        RaiseNullReferenceException();
    // Reached only with a live object of the right class, because the raise above does not return;
    // callers use the reference without checking it.
    return *static_cast<T*>(object);
}

// An optional argument: missing, destroyed or of another class is null.
template <class T>
T* Optional(managed::Object* wrapper)
{
    ::Object* object = ScriptingWrapperToObject(wrapper, T::kClassID);
    // A wrong class is answered with null instead of an exception, so the callee sees it exactly
    // as it sees an omitted argument.
    if (object == nullptr || !object->IsDerivedFrom(T::kClassID))
        return nullptr;
    return static_cast<T*>(object);
}

// ---- Canvas ----
int Canvas_GetRenderMode(managed::Object* self) { return Required<Canvas>(self).GetRenderMode(); }
// Root means no parent canvas, whatever the render mode and whether or not the manager lists it.
bool Canvas_GetIsRootCanvas(managed::Object* self) { return Required<Canvas>(self).GetParentCanvas() == nullptr; }
managed::Ref<managed::Object> Canvas_GetWorldCamera(managed::Object* self)
{
    // The engine's camera goes back as its script wrapper, held in a managed reference and not as
    // a bare engine pointer.
    return managed::Ref<managed::Object>(ObjectToScriptingWrapper(Required<Canvas>(self).GetCamera()));
}
float Canvas_GetScaleFactor(managed::Object* self) { return Required<Canvas>(self).GetScaleFactor(); }
void Canvas_SetScaleFactor(managed::Object* self, float value) { Required<Canvas>(self).SetScaleFactor(value); }
float Canvas_GetReferencePixelsPerUnit(managed::Object* self) { return Required<Canvas>(self).GetReferencePixelsPerUnit(); }
void Canvas_SetReferencePixelsPerUnit(managed::Object* self, float value)
{
    // The value is passed on as it comes; any range check belongs to the canvas.
    Required<Canvas>(self).SetReferencePixelsPerUnit(value);
}
bool Canvas_GetPixelPerfect(managed::Object* self) { return Required<Canvas>(self).GetPixelPerfect(); }
int Canvas_GetRenderOrder(managed::Object* self)
{
    // The receiver is resolved before the manager is looked up, so a destroyed canvas raises even
    // when no manager exists.
    Canvas& canvas = Required<Canvas>(self);
    const CanvasManager* manager = GetCanvasManagerPtr();
    // Without a manager the answer is 0, the same number the first canvas in the manager's list
    // gets.
    return manager != nullptr ? manager->GetRenderOrder(canvas) : 0;
}
int Canvas_GetSortingOrder(managed::Object* self) { return Required<Canvas>(self).GetSortingOrder(); }
int Canvas_GetCachedSortingLayerValue(managed::Object* self) { return Required<Canvas>(self).GetCachedSortingLayerValue(); }
managed::Ref<managed::Object> Canvas_GetDefaultCanvasMaterial()
{
    // A static method on the script side: there is no receiver, so nothing here goes through
    // Required.
    return managed::Ref<managed::Object>(ObjectToScriptingWrapper(Canvas::GetDefaultCanvasMaterial()));
}
managed::Ref<managed::Object> Canvas_GetDefaultCanvasTextMaterial()
{
    return managed::Ref<managed::Object>(ObjectToScriptingWrapper(Canvas::GetDefaultCanvasTextMaterial()));
}

// ---- RectTransform ----
void RectTransform_GetRect(managed::Object* self, Rectf* value) { *value = Required<RectTransform>(self).GetRect(); }
// Vectors and rects in this section travel through a pointer supplied by the caller. When the
// receiver is missing the raise comes before the assignment, so the caller's value is left as it
// was.
void RectTransform_GetAnchorMin(managed::Object* self, Vector2f* value) { *value = Required<RectTransform>(self).GetAnchorMin(); }
void RectTransform_SetAnchorMin(managed::Object* self, Vector2f* value) { Required<RectTransform>(self).SetAnchorMin(*value); }
void RectTransform_GetAnchorMax(managed::Object* self, Vector2f* value) { *value = Required<RectTransform>(self).GetAnchorMax(); }
void RectTransform_SetAnchorMax(managed::Object* self, Vector2f* value) { Required<RectTransform>(self).SetAnchorMax(*value); }
void RectTransform_GetAnchoredPosition(managed::Object* self, Vector2f* value)
{
    *value = Required<RectTransform>(self).GetAnchoredPosition();
}
void RectTransform_SetAnchoredPosition(managed::Object* self, Vector2f* value)
{
    // Setters read through the same kind of pointer; the vector is only dereferenced for the call
    // and the pointer is not kept here.
    Required<RectTransform>(self).SetAnchoredPosition(*value);
}
void RectTransform_GetSizeDelta(managed::Object* self, Vector2f* value) { *value = Required<RectTransform>(self).GetSizeDelta(); }
void RectTransform_SetSizeDelta(managed::Object* self, Vector2f* value) { Required<RectTransform>(self).SetSizeDelta(*value); }
void RectTransform_GetPivot(managed::Object* self, Vector2f* value) { *value = Required<RectTransform>(self).GetPivot(); }
// The five values that place a rect transform in its parent, read in one call: anchor minimum and
// maximum, anchored position, size delta and pivot.
void RectTransform_GetPlacement(managed::Object* self, Vector2f* values)
{
    // Resolved once for all five reads, where five separate getters would each repeat the wrapper
    // lookup and class check.
    const RectTransform& rect = Required<RectTransform>(self);
    // The caller's buffer must have room for five vectors, since no length is passed. The index is
    // the only thing that tells the values apart, so a change of order here must be matched by the
    // script code that unpacks them.
    values[0] = rect.GetAnchorMin();
    values[1] = rect.GetAnchorMax();
    values[2] = rect.GetAnchoredPosition();
    values[3] = rect.GetSizeDelta();
    values[4] = rect.GetPivot();
}
void RectTransform_SetPivot(managed::Object* self, Vector2f* value) { Required<RectTransform>(self).SetPivot(*value); }

// ---- RectTransformUtility ----
bool RectTransformUtility_RectangleContainsScreenPoint(managed::Object* rect, Vector2f* screenPoint, managed::Object* camera)
{
    // Both objects are optional: a destroyed rect or an omitted camera reaches the utility as null
    // and raises nothing here, so the utility decides what null means.
    return RectTransformUtility::RectangleContainsScreenPoint(Optional<RectTransform>(rect), *screenPoint,
                                                              Optional<Camera>(camera));
}
void RectTransformUtility_PixelAdjustPoint(Vector2f* point, managed::Object* element, managed::Object* canvas, Vector2f* result)
{
    *result = RectTransformUtility::PixelAdjustPoint(*point, Optional<Transform>(element), Optional<Canvas>(canvas));
}
Rectf RectTransformUtility_PixelAdjustRect(managed::Object* rect, managed::Object* canvas)
{
    // Unlike the point version this one returns its struct by value, so it takes no result
    // pointer.
    return RectTransformUtility::PixelAdjustRect(Optional<RectTransform>(rect), Optional<Canvas>(canvas));
}

// ---- CanvasGroup ----
bool CanvasGroup_GetInteractable(managed::Object* self) { return Required<CanvasGroup>(self).GetInteractable(); }
// The flags are read straight from the group they belong to; parent groups are not consulted, so
// combining flags along the hierarchy is left to the caller.
bool CanvasGroup_GetBlocksRaycasts(managed::Object* self) { return Required<CanvasGroup>(self).GetBlocksRaycasts(); }
bool CanvasGroup_GetIgnoreParentGroups(managed::Object* self) { return Required<CanvasGroup>(self).GetIgnoreParentGroups(); }

// ---- CanvasRenderer ----
void CanvasRenderer_SetColor(managed::Object* self, ColorRGBA* color) { Required<CanvasRenderer>(self).SetColor(*color); }
ColorRGBA CanvasRenderer_GetColor(managed::Object* self) { return Required<CanvasRenderer>(self).GetColor(); }
void CanvasRenderer_SetIsMask(managed::Object* self, bool isMask) { Required<CanvasRenderer>(self).SetIsMask(isMask); }
void CanvasRenderer_SetMaterial(managed::Object* self, managed::Object* material, managed::Object* texture)
{
    // Only the renderer is required. A null, destroyed or wrongly typed material or texture is
    // handed on as null, so a script can pass null for either one.
    Required<CanvasRenderer>(self).SetMaterial(Optional<Material>(material), Optional<Texture>(texture));
}

// Whether the array's elements are vertex records: anything else is read as no vertices.
bool HoldsVertices(managed::ArrayBase* array)
{
    // The element size stands for the type, so UIVertex and the script's vertex struct must keep
    // the same size: if a field is added to only one of them, every list and array is treated as
    // empty.
    return array != nullptr && array->GetElementSize() == sizeof(UIVertex);
}

// The list's items array and its count, clamped to the array's length.
void CanvasRenderer_SetVerticesList(managed::Object* self, managed::Object* list)
{
    // Resolved first, so a missing renderer raises before the list is looked at.
    CanvasRenderer& renderer = Required<CanvasRenderer>(self);
    const managed::Field* items = list != nullptr ? GetGenericListItemsField(list->GetClass()) : nullptr;
    // A null list, or a class without the expected items field, empties the renderer instead of
    // leaving its previous vertices in place.
    if (items == nullptr)
    {
        renderer.SetVertices(nullptr, 0);
        return;
    }
    // The field offset is counted from the start of the managed object, so adding it to the
    // object's address gives the place where the items pointer is stored.
    const char* slot = reinterpret_cast<const char*>(list) + items->offset;
    managed::ArrayBase* array;
    // Copied bytewise, since the slot is raw object memory and not a typed C++ member.
    std::memcpy(&array, slot, sizeof(array));
    int32_t count;
    // The count is taken from directly behind the items pointer, so this relies on the list class
    // laying out its size field there. With items at offset 16 and 8-byte pointers, the count is
    // read at offset 24.
    std::memcpy(&count, slot + sizeof(void*), sizeof(count));
    if (!HoldsVertices(array))
    {
        renderer.SetVertices(nullptr, 0);
        return;
    }
    // The items array is usually longer than the list: 5 entries in an array of 8 pass 5 vertices,
    // not 8. The clamp covers a count that disagrees with the array: 9 against a length of 8 gives
    // 8, and -1 gives 0.
    count = std::clamp(count, 0, array->GetLength());
    renderer.SetVertices(static_cast<const UIVertex*>(array->GetData()), count);
}

// A count past the array draws the array; a negative one draws nothing.
void CanvasRenderer_SetVerticesArray(managed::Object* self, managed::ArrayBase* array, int count)
{
    CanvasRenderer& renderer = Required<CanvasRenderer>(self);
    if (!HoldsVertices(array))
    {
        // A null array or one with another element size clears the vertices, the same outcome as
        // in the list version.
        renderer.SetVertices(nullptr, 0);
        return;
    }
    // With an array of 4, a count of 10 becomes 4, 3 stays 3 and -1 becomes 0. The length is read
    // only after HoldsVertices has ruled out null.
    count = std::clamp(count, 0, array->GetLength());
    renderer.SetVertices(static_cast<const UIVertex*>(array->GetData()), count);
}
void CanvasRenderer_Clear(managed::Object* self) { Required<CanvasRenderer>(self).Clear(); }
int CanvasRenderer_GetAbsoluteDepth(managed::Object* self) { return Required<CanvasRenderer>(self).GetAbsoluteDepth(); }
}  // namespace canvasinternalcalls_detail

using namespace canvasinternalcalls_detail;

void RegisterCanvasInternalCalls()
{
    // The string must spell the script class and method exactly, and the function's parameters
    // must agree with the script declaration: instance methods take the receiver first, static
    // ones such as GetDefaultCanvasMaterial do not.
    RegisterInternalCall("ZelvoEngine.Canvas::get_renderMode", &Canvas_GetRenderMode);
    RegisterInternalCall("ZelvoEngine.Canvas::get_isRootCanvas", &Canvas_GetIsRootCanvas);
    RegisterInternalCall("ZelvoEngine.Canvas::get_worldCamera", &Canvas_GetWorldCamera);
    RegisterInternalCall("ZelvoEngine.Canvas::get_scaleFactor", &Canvas_GetScaleFactor);
    RegisterInternalCall("ZelvoEngine.Canvas::set_scaleFactor", &Canvas_SetScaleFactor);
    RegisterInternalCall("ZelvoEngine.Canvas::get_referencePixelsPerUnit", &Canvas_GetReferencePixelsPerUnit);
    RegisterInternalCall("ZelvoEngine.Canvas::set_referencePixelsPerUnit", &Canvas_SetReferencePixelsPerUnit);
    RegisterInternalCall("ZelvoEngine.Canvas::get_pixelPerfect", &Canvas_GetPixelPerfect);
    RegisterInternalCall("ZelvoEngine.Canvas::get_renderOrder", &Canvas_GetRenderOrder);
    RegisterInternalCall("ZelvoEngine.Canvas::get_sortingOrder", &Canvas_GetSortingOrder);
    RegisterInternalCall("ZelvoEngine.Canvas::get_cachedSortingLayerValue", &Canvas_GetCachedSortingLayerValue);
    RegisterInternalCall("ZelvoEngine.Canvas::GetDefaultCanvasMaterial", &Canvas_GetDefaultCanvasMaterial);
    RegisterInternalCall("ZelvoEngine.Canvas::GetDefaultCanvasTextMaterial", &Canvas_GetDefaultCanvasTextMaterial);

    // The INTERNAL_ names in this block mark calls that pass their structs by pointer, matching
    // the Rectf and Vector2f pointer parameters above.
    RegisterInternalCall("ZelvoEngine.RectTransform::INTERNAL_get_rect", &RectTransform_GetRect);
    RegisterInternalCall("ZelvoEngine.RectTransform::INTERNAL_get_anchorMin", &RectTransform_GetAnchorMin);
    RegisterInternalCall("ZelvoEngine.RectTransform::INTERNAL_set_anchorMin", &RectTransform_SetAnchorMin);
    RegisterInternalCall("ZelvoEngine.RectTransform::INTERNAL_get_anchorMax", &RectTransform_GetAnchorMax);
    RegisterInternalCall("ZelvoEngine.RectTransform::INTERNAL_set_anchorMax", &RectTransform_SetAnchorMax);
    RegisterInternalCall("ZelvoEngine.RectTransform::INTERNAL_get_anchoredPosition", &RectTransform_GetAnchoredPosition);
    RegisterInternalCall("ZelvoEngine.RectTransform::INTERNAL_set_anchoredPosition", &RectTransform_SetAnchoredPosition);
    RegisterInternalCall("ZelvoEngine.RectTransform::INTERNAL_get_sizeDelta", &RectTransform_GetSizeDelta);
    RegisterInternalCall("ZelvoEngine.RectTransform::INTERNAL_set_sizeDelta", &RectTransform_SetSizeDelta);
    RegisterInternalCall("ZelvoEngine.RectTransform::INTERNAL_get_pivot", &RectTransform_GetPivot);
    RegisterInternalCall("ZelvoEngine.RectTransform::INTERNAL_set_pivot", &RectTransform_SetPivot);
    RegisterInternalCall("ZelvoEngine.RectTransform::INTERNAL_GetPlacement", &RectTransform_GetPlacement);

    RegisterInternalCall("ZelvoEngine.RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint",
                         &RectTransformUtility_RectangleContainsScreenPoint);
    RegisterInternalCall("ZelvoEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint",
                         &RectTransformUtility_PixelAdjustPoint);
    // Registered under its plain name because the rect is a return value and not written through a
    // pointer.
    RegisterInternalCall("ZelvoEngine.RectTransformUtility::PixelAdjustRect", &RectTransformUtility_PixelAdjustRect);

    RegisterInternalCall("ZelvoEngine.CanvasGroup::get_interactable", &CanvasGroup_GetInteractable);
    RegisterInternalCall("ZelvoEngine.CanvasGroup::get_blocksRaycasts", &CanvasGroup_GetBlocksRaycasts);
    RegisterInternalCall("ZelvoEngine.CanvasGroup::get_ignoreParentGroups", &CanvasGroup_GetIgnoreParentGroups);

    RegisterInternalCall("ZelvoEngine.CanvasRenderer::INTERNAL_CALL_SetColor", &CanvasRenderer_SetColor);
    RegisterInternalCall("ZelvoEngine.CanvasRenderer::GetColor", &CanvasRenderer_GetColor);
    RegisterInternalCall("ZelvoEngine.CanvasRenderer::set_isMask", &CanvasRenderer_SetIsMask);
    RegisterInternalCall("ZelvoEngine.CanvasRenderer::SetMaterial", &CanvasRenderer_SetMaterial);
    // The two vertex entries differ in shape: this one takes a list and finds the count itself,
    // the next takes an array and an explicit count. Exchanging the functions would make one read
    // an array as if it were a list.
    RegisterInternalCall("ZelvoEngine.CanvasRenderer::SetVerticesInternal", &CanvasRenderer_SetVerticesList);
    RegisterInternalCall("ZelvoEngine.CanvasRenderer::SetVerticesInternalArray", &CanvasRenderer_SetVerticesArray);
    RegisterInternalCall("ZelvoEngine.CanvasRenderer::Clear", &CanvasRenderer_Clear);
    RegisterInternalCall("ZelvoEngine.CanvasRenderer::get_absoluteDepth", &CanvasRenderer_GetAbsoluteDepth);
}
