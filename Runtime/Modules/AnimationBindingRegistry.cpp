/*
 * Keeps two records of each registration: an array indexed by custom type, which answers lookups,
 * and a list of keys that also hold the class ID. Lookups need the custom type alone, so one type
 * has one binding whatever its class.
 */
#include "Runtime/Modules/AnimationBindingRegistry.h"

#include <algorithm>

#include "Runtime/Core/Log.h"

namespace animationbindingregistry_detail
{
uint64_t MakeKey(int classID, int customType)
{
    // The casts to 32 bits stop a negative class ID from spreading sign bits into the upper half.
    // Class 95 with type 8 gives 8 x 2^32 + 95 = 34359738463.
    return (static_cast<uint64_t>(static_cast<uint32_t>(customType)) << 32) | static_cast<uint32_t>(classID);
}

bool IsValidCustomType(int customType)
{
    return customType >= 0 && customType < AnimationBindingRegistry::kCustomTypeCount;
}
}  // namespace animationbindingregistry_detail

using namespace animationbindingregistry_detail;

std::string IAnimationBinding::AttributeTextFromPropertyPath(Object& target, const std::string& path) const
{
    (void)target;
    (void)path;
    return std::string();
}

std::string IAnimationBinding::PropertyPathFromBinding(const GenericBinding& binding) const
{
    (void)binding;
    return std::string();
}

void AnimationBindingRegistry::Register(int classID, int customType, IAnimationBinding* binding)
{
    if (!IsValidCustomType(customType))
    {
        ErrorString("Animation binding custom type out of range");
        return;
    }
    m_Keys.push_back(MakeKey(classID, customType));
    m_Bindings[customType] = binding;
}

void AnimationBindingRegistry::Unregister(int classID, int customType)
{
    if (!IsValidCustomType(customType))
        return;
    // Removes every equal key, since Register appends one on each accepted call.
    m_Keys.erase(std::remove(m_Keys.begin(), m_Keys.end(), MakeKey(classID, customType)), m_Keys.end());
    m_Bindings[customType] = nullptr;
}

IAnimationBinding* AnimationBindingRegistry::GetBinding(int customType) const
{
    return IsValidCustomType(customType) ? m_Bindings[customType] : nullptr;
}

AnimationBindingRegistry& GetAnimationBindingRegistry()
{
    // Built on the first call, so it is ready even for a caller that runs during static
    // initialisation.
    static AnimationBindingRegistry s_Registry;
    return s_Registry;
}
