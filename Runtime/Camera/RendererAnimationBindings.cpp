/*
 * Turns animation curve paths into reads and writes on a renderer in two steps. AttributeFromText
 * packs a path into a 32-bit attribute, and Bind pairs that attribute with the target, so that
 * later reads and writes work from packed bits without parsing text. The attribute travels inside
 * the pointer-sized value of the bound record and is never followed as an address. The binding
 * classes hold no state; their two shared instances are created, registered and destroyed by the
 * functions at the end.
 */
#include "Runtime/Camera/RendererAnimationBindings.h"

#include <cstdint>
#include <cstdlib>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/Hash.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/CustomPropertyBlock.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"

namespace
{
constexpr const char kSlotPrefix[] = "m_Materials.Array.data[";
constexpr const char kPropertyPrefix[] = "material.";
constexpr int32_t kFloatValueKind = 100002;
constexpr uint32_t kPropertyMask = 0x0FFFFFFF;
constexpr int kComponentShift = 28;
constexpr int kTypeShift = 30;

RendererAnimationBinding* g_MaterialSlotBinding = nullptr;
RendererMaterialAnimationBinding* g_MaterialPropertyBinding = nullptr;

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

Renderer* Target(const BoundGenericValue& bound)
{
    return static_cast<Renderer*>(bound.target);
}

int SlotIndex(const BoundGenericValue& bound)
{
    return int(reinterpret_cast<intptr_t>(bound.value));
}

// Component index and value type of the character after the property name; false for others.
bool ParseComponent(char c, uint32_t& component, uint32_t& type)
{
    const char* colors = "rgba";
    const char* vectors = "xyzw";
    for (uint32_t i = 0; i < 4; ++i)
    {
        // Both letter sets share one index, so 'g' and 'y' are both component 1 and only the type
        // tells a colour from a vector.
        if (c == colors[i] || c == vectors[i])
        {
            component = i;
            type = c == colors[i] ? RendererMaterialAnimationBinding::kColorComponent
                                  : RendererMaterialAnimationBinding::kVectorComponent;
            return true;
        }
    }
    return false;
}
}  // namespace

// ---- material slots ----

void RendererAnimationBinding::WriteObjectReference(const BoundGenericValue& bound, int32_t instanceID) const
{
    Renderer* renderer = Target(bound);
    const int slot = SlotIndex(bound);
    // Bind does not test the slot, so the range is checked at each access, here and in
    // ReadObjectReference.
    if (renderer != nullptr && slot >= 0 && slot < renderer->GetMaterialCount())
        renderer->SetMaterial(instanceID, slot);
}

int32_t RendererAnimationBinding::ReadObjectReference(const BoundGenericValue& bound) const
{
    Renderer* renderer = Target(bound);
    const int slot = SlotIndex(bound);
    return renderer != nullptr && slot >= 0 && slot < renderer->GetMaterialCount() ? renderer->GetMaterial(slot) : 0;
}

bool RendererAnimationBinding::AttributeFromText(const std::string& attribute, bool isObjectReference,
                                                 GenericBinding& binding) const
{
    if (attribute.empty() || attribute.find(']') == std::string::npos || !StartsWith(attribute, kSlotPrefix))
        return false;
    // The prefix ends in '[', so parsing starts right behind it and strtol stops at the closing
    // bracket: "m_Materials.Array.data[3]" gives 3.
    const long slot = std::strtol(attribute.c_str() + attribute.find('[') + 1, nullptr, 10);
    if (slot == -1 || !isObjectReference)
        return false;
    binding.attribute = uint32_t(slot);
    return true;
}

int32_t RendererAnimationBinding::Bind(Object& target, const GenericBinding& binding, BoundGenericValue& bound) const
{
    // Going through int32_t restores the sign before widening, so SlotIndex gets the same int back
    // where pointers have 64 bits.
    bound.value = reinterpret_cast<void*>(intptr_t(int32_t(binding.attribute)));
    bound.target = &target;
    return kMaterialClassID;
}

// ---- material properties ----

uint32_t RendererMaterialAnimationBinding::GetBoundAttribute(const BoundGenericValue& bound)
{
    return uint32_t(reinterpret_cast<uintptr_t>(bound.value));
}

bool RendererMaterialAnimationBinding::AttributeFromText(const std::string& attribute, bool isObjectReference,
                                                         GenericBinding& binding) const
{
    if (isObjectReference || !StartsWith(attribute, kPropertyPrefix))
        return false;
    const std::string rest = attribute.substr(std::char_traits<char>::length(kPropertyPrefix));
    const size_t dot = rest.find('.');
    uint32_t value = 0;
    std::string name;
    if (dot == std::string::npos)
    {
        name = rest;
        // The cast to unsigned is needed: 2 shifted by 30 gives 0x80000000, which does not fit a
        // signed int.
        value = uint32_t(kFloatValue) << kTypeShift;
    }
    else
    {
        name = rest.substr(0, dot);
        uint32_t component = 0, type = 0;
        // Exactly one character may follow the first dot, which also keeps the index below in
        // range: "_Color.r" passes, "_Color.rg" and "_Color." are refused.
        if (rest.size() != dot + 2 || !ParseComponent(rest[dot + 1], component, type))
            return false;
        // For "material._Color.g" type and component are both 1, which gives 0x50000000 before the
        // hash bits are added.
        value = type << kTypeShift | component << kComponentShift;
    }
    value |= CRC32(name.c_str()) & kPropertyMask;
    // Registers the name, so that binding can find it by its hash.
    Tintforge::GetPropertyID(name.c_str());
    binding.attribute = value;
    return true;
}

int32_t RendererMaterialAnimationBinding::Bind(Object& target, const GenericBinding& binding,
                                               BoundGenericValue& bound) const
{
    const FastPropertyName id = Tintforge::FindPropertyIDByHash(binding.attribute & kPropertyMask);
    // Type and component stay as they were while the name hash gives way to the property ID. The
    // mask keeps an index with high bits set from spilling into them.
    const uint32_t value = (binding.attribute & ~kPropertyMask) | (uint32_t(id.index) & kPropertyMask);
    bound.value = reinterpret_cast<void*>(uintptr_t(value));
    bound.target = &target;
    return kFloatValueKind;
}

void RendererMaterialAnimationBinding::WriteFloat(const BoundGenericValue& bound, float value) const
{
    Renderer* renderer = Target(bound);
    if (renderer == nullptr)
        return;
    const uint32_t attribute = GetBoundAttribute(bound);
    const FastPropertyName id(int32_t(attribute & kPropertyMask));
    // Undoes the packing: with 5 in the top four bits the component is 5 & 3 = 1, and the type, 5
    // >> 2, is 1 as well.
    const int component = int(attribute >> kComponentShift & 3);
    CustomPropertyBlock& block = renderer->GetOrCreateCustomProperties();
    switch (attribute >> kTypeShift)
    {
    case kVectorComponent:
        block.SetComponent(id, 4, component, value);
        break;
    case kColorComponent:
        block.SetColorComponent(id, 4, component, value);
        break;
    default:
        block.SetComponent(id, 1, 0, value);
        break;
    }
    // Comes after the block has changed, so that the hash covers the new value.
    renderer->UpdateCustomPropertiesHash();
}

float RendererMaterialAnimationBinding::ReadFloat(const BoundGenericValue& bound) const
{
    Renderer* renderer = Target(bound);
    if (renderer == nullptr)
        return 0.0f;
    const uint32_t attribute = GetBoundAttribute(bound);
    const FastPropertyName id(int32_t(attribute & kPropertyMask));
    const int component = int(attribute >> kComponentShift & 3);
    const uint32_t type = attribute >> kTypeShift;
    // A value in the renderer's own block wins over the materials; a block without the property
    // falls through to them. Unlike WriteFloat, reading does not create a block.
    if (const CustomPropertyBlock* block = renderer->GetCustomProperties())
    {
        if (type == kVectorComponent)
        {
            if (const float* values = block->FindVector(id))
                return values[component];
        }
        else if (type == kColorComponent)
        {
            float rgba[4];
            if (block->GetColor(id, rgba))
                return rgba[component];
        }
        else if (const float* values = block->FindFloat(id))
            return values[0];
    }
    for (int slot = 0; slot < renderer->GetMaterialCount(); ++slot)
    {
        Material* material = PPtr<Material>(renderer->GetMaterial(slot)).Get();
        // The first material in slot order that has the property decides; empty slots and
        // materials without it are passed over.
        if (material == nullptr || !material->HasProperty(id))
            continue;
        if (type == kFloatValue)
            return material->GetFloat(id);
        const ColorRGBA color = material->GetColor(id);
        const float channels[4] = {color.r, color.g, color.b, color.a};
        return channels[component];
    }
    return 0.0f;
}

void RegisterRendererAnimationBindings()
{
    if (g_MaterialSlotBinding == nullptr)
        g_MaterialSlotBinding = new RendererAnimationBinding();
    if (g_MaterialPropertyBinding == nullptr)
        g_MaterialPropertyBinding = new RendererMaterialAnimationBinding();
    GetAnimationBindingRegistry().Register(kRendererClassID, RendererAnimationBinding::kBindingKind,
                                           g_MaterialSlotBinding);
    GetAnimationBindingRegistry().Register(kRendererClassID, RendererMaterialAnimationBinding::kBindingKind,
                                           g_MaterialPropertyBinding);
}

void UnregisterRendererAnimationBindings()
{
    // The entries leave the registry before their bindings are deleted, and the pointers are
    // cleared afterwards so that a later registration creates new instances.
    GetAnimationBindingRegistry().Unregister(kRendererClassID, RendererAnimationBinding::kBindingKind);
    GetAnimationBindingRegistry().Unregister(kRendererClassID, RendererMaterialAnimationBinding::kBindingKind);
    delete g_MaterialSlotBinding;
    delete g_MaterialPropertyBinding;
    g_MaterialSlotBinding = nullptr;
    g_MaterialPropertyBinding = nullptr;
}
