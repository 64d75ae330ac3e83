/*
 * Connects animation curves to blend-shape weights by keeping a channel index in the pointer-sized
 * value of a binding. AttributeFromText turns a curve name into a hash, Bind resolves that hash
 * against the target's current mesh, and ReadFloat and WriteFloat then go straight to the index.
 * The index is not looked up again, so a change of mesh or channel order calls for a new Bind.
 * AttributeTextFromPropertyPath goes the other way, from a serialized array path to a curve name.
 */
#include "Runtime/MeshRenderer/BlendshapePropertyBinding.h"

#include <cstdint>
#include <cstdlib>

#include "Runtime/Core/Hash.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/MeshRenderer/SkinnedMeshRenderer.h"

namespace
{
constexpr const char kCurvePrefix[] = "blendShape.";
constexpr const char kWeightPathPrefix[] = "m_BlendShapeWeights.Array.data[";
constexpr int32_t kFloatValueKind = 100002;

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

SkinnedMeshRenderer* Target(const BoundGenericValue& bound)
{
    return bound.target != nullptr ? static_cast<SkinnedMeshRenderer*>(bound.target) : nullptr;
}
}  // namespace

// The value is an integer stored as a pointer by Bind and must never be dereferenced.
int BlendshapePropertyBinding::GetChannelIndex(const BoundGenericValue& bound)
{
    return int(reinterpret_cast<intptr_t>(bound.value));
}

std::string BlendshapePropertyBinding::CurveAttributeToSerializedPath(const BoundGenericValue& bound)
{
    return FormatString("%s%i]", kWeightPathPrefix, GetChannelIndex(bound));
}

float BlendshapePropertyBinding::ReadFloat(const BoundGenericValue& bound) const
{
    SkinnedMeshRenderer* renderer = Target(bound);
    return renderer != nullptr ? renderer->GetBlendShapeWeight(GetChannelIndex(bound)) : 0.0f;
}

void BlendshapePropertyBinding::WriteFloat(const BoundGenericValue& bound, float value) const
{
    if (SkinnedMeshRenderer* renderer = Target(bound))
        renderer->SetBlendShapeWeight(GetChannelIndex(bound), value);
}

bool BlendshapePropertyBinding::AttributeFromText(const std::string& attribute, bool isObjectReference,
                                                  GenericBinding& binding) const
{
    if (isObjectReference || !StartsWith(attribute, kCurvePrefix))
        return false;
    // Only the part after the prefix is hashed: "blendShape.smile" stores the CRC of "smile", the
    // form Bind searches for.
    binding.attribute = CRC32(attribute.c_str() + std::char_traits<char>::length(kCurvePrefix));
    return true;
}

// The target must already be a skinned mesh renderer, as the cast is unchecked. On failure bound
// is left untouched.
int32_t BlendshapePropertyBinding::Bind(Object& target, const GenericBinding& binding, BoundGenericValue& bound) const
{
    Mesh* mesh = static_cast<SkinnedMeshRenderer&>(target).GetMesh();
    if (mesh == nullptr)
        return -1;
    const int channel = GetBlendShapeChannelIndexByHash(mesh->GetBlendShapeData(), binding.attribute);
    if (channel < 0)
        return -1;
    bound.value = reinterpret_cast<void*>(intptr_t(channel));
    bound.target = &target;
    return kFloatValueKind;
}

std::string BlendshapePropertyBinding::AttributeTextFromPropertyPath(Object& target, const std::string& path) const
{
    if (!StartsWith(path, kWeightPathPrefix))
        return std::string();
    // Parsing stops at the closing bracket, so "m_BlendShapeWeights.Array.data[3]" gives 3.
    const long index = std::strtol(path.c_str() + std::char_traits<char>::length(kWeightPathPrefix), nullptr, 10);
    if (!target.IsDerivedFrom(kSkinnedMeshRendererClassID))
        return std::string();
    Mesh* mesh = static_cast<SkinnedMeshRenderer&>(target).GetMesh();
    // The range is tested while the index is still a long, before it is narrowed to int.
    if (mesh == nullptr || index < 0 || index >= long(mesh->GetBlendShapeData().channels.size()))
        return std::string();
    return std::string(kCurvePrefix) + GetBlendShapeChannelName(mesh->GetBlendShapeData(), int(index));
}

