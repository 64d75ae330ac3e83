/*
 * Serves the script-level Renderer by turning each managed call into calls on the engine's
 * Renderer. Self first resolves the wrapper and raises a managed exception when no live renderer
 * stands behind it. Materials cross the border as instance IDs on the engine side and as wrappers
 * on the script side, so getters look the ID up and wrap the result, while setters go the other
 * way. RegisterRendererInternalCalls binds the functions to their script names and has to run
 * before scripts make these calls.
 */
#include "Runtime/MeshRenderer/RendererInternalCalls.h"

#include <cstdint>
#include <string>

#include "Platform/Managed/Managed.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/MeshRenderer/GameObjectBounds.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Shaders/Materials/Material.h"

namespace rendererinternalcalls_detail
{
using ManagedObject = managed::Object;
using WrapperRef = managed::Ref<managed::Object>;

// The functions here reach their renderer through this. The class is tested before the cast, so a
// wrapper of some other object raises the exception as a null one does.
Renderer& Self(ManagedObject* wrapper)
{
    ::Object* object = ScriptingWrapperToObject(wrapper, kRendererClassID);
    if (object == nullptr || !object->IsDerivedFrom(kRendererClassID))
        RaiseNullReferenceException();
    return *static_cast<Renderer*>(object);
}

// The instance ID of what a material reference names now; 0 for nothing or a destroyed material.
int32_t ResolvedMaterialID(int32_t instanceID)
{
    // Looking the reference up, instead of passing the ID on, is what turns the ID of a destroyed
    // material into 0.
    Material* material = PPtr<Material>(instanceID).Get();
    return material != nullptr ? material->GetInstanceID() : 0;
}

bool Renderer_get_enabled(ManagedObject* self) { return Self(self).GetEnabled(); }
void Renderer_set_enabled(ManagedObject* self, bool enabled) { Self(self).SetEnabled(enabled); }
void Renderer_set_castShadows(ManagedObject* self, bool cast) { Self(self).SetCastShadows(cast); }
void Renderer_set_receiveShadows(ManagedObject* self, bool receive) { Self(self).SetReceiveShadows(receive); }

// The first material, replaced first by this renderer's own copy when it is shared.
WrapperRef Renderer_get_material(ManagedObject* self)
{
    Renderer& renderer = Self(self);
    // Slot 0 exists only when the count is at least 1, so an empty renderer answers with an empty
    // reference.
    if (renderer.GetMaterialCount() == 0)
        return WrapperRef();
    Material* shared = PPtr<Material>(renderer.GetMaterial(0)).Get();
    // May return the shared material itself when it already belongs to this renderer, or null; the
    // slot is rewritten only for a new copy. Reading this property can therefore change the
    // renderer, unlike sharedMaterial.
    Material* own = Material::GetInstantiatedMaterial(shared, &renderer, false);
    if (own != nullptr && own != shared)
        renderer.SetMaterial(own->GetInstanceID(), 0);
    return WrapperRef(ObjectToScriptingWrapper(own));
}

// Slot 0 takes the material; the other slots stay.
void Renderer_set_material(ManagedObject* self, ManagedObject* material)
{
    Renderer& renderer = Self(self);
    // Makes sure slot 0 exists without dropping others: a count of 0 becomes 1, a count of 3 stays
    // 3.
    renderer.SetMaterialCount(std::max(1, renderer.GetMaterialCount()));
    renderer.SetMaterial(ScriptingWrapperToInstanceID(material), 0);
}

// Wraps whatever slot 0 refers to and makes no copy, so changes to the result reach the other
// users of that material.
WrapperRef Renderer_get_sharedMaterial(ManagedObject* self)
{
    Renderer& renderer = Self(self);
    if (renderer.GetMaterialCount() == 0)
        return WrapperRef();
    return WrapperRef(ObjectToScriptingWrapper(PPtr<Material>(renderer.GetMaterial(0)).Get()));
}

// Element class for the material arrays. If the class can't be found by name, the common engine
// object class stands in, so the array can still be created.
managed::Class* MaterialClass()
{
    managed::Class* klass = ScriptingClassFromName(GetEngineImage(), "ZelvoEngine", "Material");
    return klass != nullptr ? klass : GetCommonScriptingClasses().engineObject;
}

// Builds a new array at each call, with one element per slot, so changing the array in a script
// does not touch the renderer.
managed::Ref<managed::ArrayBase> Renderer_get_sharedMaterials(ManagedObject* self)
{
    Renderer& renderer = Self(self);
    const int count = renderer.GetMaterialCount();
    managed::Ref<managed::ArrayBase> array = CreateScriptingArray(MaterialClass(), sizeof(void*), count);
    for (int i = 0; i < count; ++i)
    {
        // The array holds references, so an element is pointer-sized and is written through a
        // WrapperRef.
        auto* slot = static_cast<WrapperRef*>(ScriptingArrayElementPtr(array.Get(), i, sizeof(void*)));
        *slot = WrapperRef(ObjectToScriptingWrapper(PPtr<Material>(renderer.GetMaterial(i)).Get()));
    }
    return array;
}

// One slot per element; a destroyed or missing material leaves its slot empty.
void Renderer_set_sharedMaterials(ManagedObject* self, managed::ArrayBase* materials)
{
    Renderer& renderer = Self(self);
    const int count = ScriptingArrayLength(materials);
    // The count is set first so that the slots exist when they are filled. A shorter array drops
    // the surplus slots: three materials replaced by two leave two.
    renderer.SetMaterialCount(count);
    for (int i = 0; i < count; ++i)
    {
        auto* element = static_cast<WrapperRef*>(ScriptingArrayElementPtr(materials, i, sizeof(void*)));
        renderer.SetMaterial(ResolvedMaterialID(ScriptingWrapperToInstanceID(element->Get())), i);
    }
}

// Differs from the sharedMaterials setter only in the null test, which raises the exception before
// the renderer is touched.
void Renderer_set_materials(ManagedObject* self, managed::ArrayBase* materials)
{
    if (materials == nullptr)
        RaiseNullReferenceExceptionFormat("material array is null");
    Renderer_set_sharedMaterials(self, materials);
}

// Answers with the bounds of the renderer's game object, written into the caller's box.
void Renderer_INTERNAL_get_bounds(ManagedObject* self, AABB* bounds)
{
    *bounds = GetGameObjectWorldBounds(Self(self).GetGameObject());
}

void Renderer_set_sortingLayerName(ManagedObject* self, managed::String* name)
{
    Renderer& renderer = Self(self);
    // The converted string is a temporary that lives until the call returns, so the pointer is
    // valid only during the call.
    renderer.SetSortingLayerName(ScriptingStringToCpp(name).c_str());
}

// The engine's ID is unsigned and the script's is signed. The casts keep the bits, so 4294967295
// reads as -1 and setting -1 gives 4294967295 again.
int32_t Renderer_get_sortingLayerID(ManagedObject* self) { return int32_t(Self(self).GetSortingLayerID()); }
void Renderer_set_sortingLayerID(ManagedObject* self, int32_t id) { Self(self).SetSortingLayerID(uint32_t(id)); }
int32_t Renderer_get_sortingOrder(ManagedObject* self) { return Self(self).GetSortingOrder(); }
// Kept in 16 bits: the value wraps.
void Renderer_set_sortingOrder(ManagedObject* self, int32_t order) { Self(self).SetSortingOrder(int16_t(order)); }
}  // namespace rendererinternalcalls_detail

using namespace rendererinternalcalls_detail;

// The names must match the script-side declarations exactly, and each function's parameters must
// fit the managed method's.
void RegisterRendererInternalCalls()
{
    RegisterInternalCall("ZelvoEngine.Renderer::get_enabled", &Renderer_get_enabled);
    RegisterInternalCall("ZelvoEngine.Renderer::set_enabled", &Renderer_set_enabled);
    RegisterInternalCall("ZelvoEngine.Renderer::set_castShadows", &Renderer_set_castShadows);
    RegisterInternalCall("ZelvoEngine.Renderer::set_receiveShadows", &Renderer_set_receiveShadows);
    RegisterInternalCall("ZelvoEngine.Renderer::get_material", &Renderer_get_material);
    RegisterInternalCall("ZelvoEngine.Renderer::set_material", &Renderer_set_material);
    RegisterInternalCall("ZelvoEngine.Renderer::get_sharedMaterial", &Renderer_get_sharedMaterial);
    // Shares the function behind material: assigning either property fills slot 0 without making a
    // copy. The two differ only when read.
    RegisterInternalCall("ZelvoEngine.Renderer::set_sharedMaterial", &Renderer_set_material);
    RegisterInternalCall("ZelvoEngine.Renderer::get_sharedMaterials", &Renderer_get_sharedMaterials);
    RegisterInternalCall("ZelvoEngine.Renderer::set_sharedMaterials", &Renderer_set_sharedMaterials);
    RegisterInternalCall("ZelvoEngine.Renderer::set_materials", &Renderer_set_materials);
    RegisterInternalCall("ZelvoEngine.Renderer::INTERNAL_get_bounds", &Renderer_INTERNAL_get_bounds);
    RegisterInternalCall("ZelvoEngine.Renderer::set_sortingLayerName", &Renderer_set_sortingLayerName);
    RegisterInternalCall("ZelvoEngine.Renderer::get_sortingLayerID", &Renderer_get_sortingLayerID);
    RegisterInternalCall("ZelvoEngine.Renderer::set_sortingLayerID", &Renderer_set_sortingLayerID);
    RegisterInternalCall("ZelvoEngine.Renderer::get_sortingOrder", &Renderer_get_sortingOrder);
    // The setter narrows its value to 16 bits, so an order of 40000 reaches the renderer as
    // -25536.
    RegisterInternalCall("ZelvoEngine.Renderer::set_sortingOrder", &Renderer_set_sortingOrder);
}
