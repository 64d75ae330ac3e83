/*
 * Exposes a renderer's switches, materials, bounds and sorting settings to scripts by forwarding
 * each access to an engine internal call. Nothing is cached here, so a getter asks the engine
 * every time. Materials travel as plain engine-object proxies: single ones are cast on the way
 * out, and arrays are copied slot by slot in Materials. Bounds are converted from the engine's box
 * type to the script's.
 */
#include "ScriptApi/Core/Renderer.h"

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Math/EngineValues.h"

namespace
{
using WrapperRef = managed::Ref<managed::Object>;
using ArrayRef = managed::Ref<managed::ArrayBase>;
using Self = managed::Object*;

// The string and the template arguments describe the same call and must agree: the bool of
// set_enabled pairs with System.Boolean in its signature. Self carries the instance, which the
// string does not list.
const InternalCall<bool(Self)> s_RendererGetEnabled("ZelvoEngine.Renderer::get_enabled()");
const InternalCall<void(Self, bool)> s_RendererSetEnabled("ZelvoEngine.Renderer::set_enabled(System.Boolean)");
const InternalCall<void(Self, bool)> s_RendererSetCastShadows("ZelvoEngine.Renderer::set_castShadows(System.Boolean)");
const InternalCall<void(Self, bool)> s_RendererSetReceiveShadows(
    "ZelvoEngine.Renderer::set_receiveShadows(System.Boolean)");
const InternalCall<WrapperRef(Self)> s_RendererGetMaterial("ZelvoEngine.Renderer::get_material()");
const InternalCall<void(Self, managed::Object*)> s_RendererSetMaterial(
    "ZelvoEngine.Renderer::set_material(ZelvoEngine.Material)");
const InternalCall<WrapperRef(Self)> s_RendererGetSharedMaterial("ZelvoEngine.Renderer::get_sharedMaterial()");
const InternalCall<void(Self, managed::Object*)> s_RendererSetSharedMaterial(
    "ZelvoEngine.Renderer::set_sharedMaterial(ZelvoEngine.Material)");
const InternalCall<ArrayRef(Self)> s_RendererGetSharedMaterials("ZelvoEngine.Renderer::get_sharedMaterials()");
const InternalCall<void(Self, managed::ArrayBase*)> s_RendererSetSharedMaterials(
    "ZelvoEngine.Renderer::set_sharedMaterials(ZelvoEngine.Material[])");
const InternalCall<void(Self, managed::ArrayBase*)> s_RendererSetMaterials(
    "ZelvoEngine.Renderer::set_materials(ZelvoEngine.Material[])");
// The engine writes its own AABB type here although the signature names Bounds, so the result has
// to be converted before scripts see it.
const InternalCall<void(Self, AABB*)> s_RendererGetBounds("ZelvoEngine.Renderer::INTERNAL_get_bounds(ZelvoEngine.Bounds&)");
const InternalCall<void(Self, managed::String*)> s_RendererSetSortingLayerName(
    "ZelvoEngine.Renderer::set_sortingLayerName(System.String)");
const InternalCall<int32_t(Self)> s_RendererGetSortingLayerID("ZelvoEngine.Renderer::get_sortingLayerID()");
const InternalCall<void(Self, int32_t)> s_RendererSetSortingLayerID("ZelvoEngine.Renderer::set_sortingLayerID(System.Int32)");
const InternalCall<int32_t(Self)> s_RendererGetSortingOrder("ZelvoEngine.Renderer::get_sortingOrder()");
const InternalCall<void(Self, int32_t)> s_RendererSetSortingOrder("ZelvoEngine.Renderer::set_sortingOrder(System.Int32)");

// The engine's array is typed by the material class, which this library cannot name: the slots are
// copied into an array of engine-object proxies.
managed::Ref<managed::Array<managed::Ref<ZelvoEngine::Object>>> Materials(ArrayRef array)
{
    // A null array stays null instead of becoming an empty one, so callers can tell the two apart.
    if (array.IsNull())
        return {};
    // The result is a separate array. Replacing an element in it does not alter the engine's
    // array; to change the renderer, the edited array has to be passed to a setter.
    auto materials = managed::Array<managed::Ref<ZelvoEngine::Object>>::New(array->GetLength());
    // The untyped array gives only element addresses, so each slot is read as an object reference.
    // That holds only for arrays of references, not of values. The cast is strict: an element that
    // is not an engine object fails the whole copy instead of being skipped.
    for (int32_t i = 0; i < array->GetLength(); ++i)
        (*materials)[i] = managed::Cast<ZelvoEngine::Object>(
            *static_cast<managed::Ref<managed::Object>*>(array->GetElementAddress(i)));
    return materials;
}
}  // namespace

MANAGED_REGISTER(ZelvoEngine::Renderer, ZelvoEngine::kEngineImage, "ZelvoEngine", "Renderer")
{
    MANAGED_METHOD(get_enabled);
    MANAGED_METHOD(set_enabled);
    MANAGED_METHOD(set_castShadows);
    MANAGED_METHOD(set_receiveShadows);
    MANAGED_METHOD(get_material);
    MANAGED_METHOD(set_material);
    MANAGED_METHOD(get_sharedMaterial);
    MANAGED_METHOD(set_sharedMaterial);
    MANAGED_METHOD(get_sharedMaterials);
    MANAGED_METHOD(set_sharedMaterials);
    MANAGED_METHOD(set_materials);
    MANAGED_METHOD(get_bounds);
    // Registered beside get_bounds, so the form with an output pointer can be reached by name too.
    MANAGED_METHOD(INTERNAL_get_bounds);
    MANAGED_METHOD(set_sortingLayerName);
    MANAGED_METHOD(get_sortingLayerID);
    MANAGED_METHOD(set_sortingLayerID);
    MANAGED_METHOD(get_sortingOrder);
    MANAGED_METHOD(set_sortingOrder);
}

namespace ZelvoEngine
{
bool Renderer::get_enabled() { return s_RendererGetEnabled(this); }
void Renderer::set_enabled(bool value) { s_RendererSetEnabled(this, value); }
void Renderer::set_castShadows(bool value) { s_RendererSetCastShadows(this, value); }
void Renderer::set_receiveShadows(bool value) { s_RendererSetReceiveShadows(this, value); }

// The engine returns an untyped wrapper, and the strict cast turns it into an engine-object proxy.
// Callers get Object, not a material type.
managed::Ref<Object> Renderer::get_material() { return managed::Cast<Object>(s_RendererGetMaterial(this)); }
// Only the raw pointer is handed over. A null reference reaches the engine as a null pointer, with
// no check here.
void Renderer::set_material(managed::Ref<Object> value) { s_RendererSetMaterial(this, value.Get()); }
managed::Ref<Object> Renderer::get_sharedMaterial() { return managed::Cast<Object>(s_RendererGetSharedMaterial(this)); }
void Renderer::set_sharedMaterial(managed::Ref<Object> value) { s_RendererSetSharedMaterial(this, value.Get()); }

managed::Ref<managed::Array<managed::Ref<Object>>> Renderer::get_sharedMaterials()
{
    // The copy happens on every call, so a loop over the materials should fetch the array once.
    return Materials(s_RendererGetSharedMaterials(this));
}

void Renderer::set_sharedMaterials(managed::Ref<managed::Array<managed::Ref<Object>>> value)
{
    // Unlike in the getter, the array is passed as it is, without copying or checking its
    // elements.
    s_RendererSetSharedMaterials(this, value.Get());
}

void Renderer::set_materials(managed::Ref<managed::Array<managed::Ref<Object>>> value)
{
    s_RendererSetMaterials(this, value.Get());
}

Bounds Renderer::get_bounds()
{
    Bounds bounds;
    // Goes through the registered pointer form, so both ways of reading the bounds share one
    // conversion.
    INTERNAL_get_bounds(&bounds);
    return bounds;
}

// The pointer must not be null: it is written without a check, after the engine has filled the
// local box.
void Renderer::INTERNAL_get_bounds(Bounds* value)
{
    AABB box;
    s_RendererGetBounds(this, &box);
    *value = FromEngine(box);
}

// The name and the ID below are set through separate engine calls, and this class does not keep
// them in step itself.
void Renderer::set_sortingLayerName(managed::Ref<managed::String> value) { s_RendererSetSortingLayerName(this, value.Get()); }
int32_t Renderer::get_sortingLayerID() { return s_RendererGetSortingLayerID(this); }
void Renderer::set_sortingLayerID(int32_t value) { s_RendererSetSortingLayerID(this, value); }
int32_t Renderer::get_sortingOrder() { return s_RendererGetSortingOrder(this); }
void Renderer::set_sortingOrder(int32_t value) { s_RendererSetSortingOrder(this, value); }
}  // namespace ZelvoEngine
