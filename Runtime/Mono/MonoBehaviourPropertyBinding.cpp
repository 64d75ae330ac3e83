/*
 * Lets a float curve drive the enabled flag of a Behaviour. AttributeFromText decides whether a
 * curve belongs here and Bind reports the value kind; after that ReadFloat and WriteFloat convert
 * between flag and number on the bound target. Object references play no part, so those two
 * overrides do nothing. A single heap instance is shared by the register and unregister functions.
 */
#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/MessageData.h"

namespace monobehaviourpropertybinding_detail
{
constexpr float kEnabledThreshold = 0.001f;

MonoBehaviourPropertyBinding* g_Binding = nullptr;

// Gives null for a null target or one that is no Behaviour; ReadFloat then returns 0 and
// WriteFloat changes nothing.
Behaviour* BoundBehaviour(const BoundGenericValue& bound)
{
    return dynamic_cast<Behaviour*>(bound.target);
}
}  // namespace monobehaviourpropertybinding_detail

using namespace monobehaviourpropertybinding_detail;

float MonoBehaviourPropertyBinding::ReadFloat(const BoundGenericValue& bound) const
{
    Behaviour* behaviour = BoundBehaviour(bound);
    return behaviour != nullptr && behaviour->GetEnabled() ? 1.0f : 0.0f;
}

void MonoBehaviourPropertyBinding::WriteFloat(const BoundGenericValue& bound, float value) const
{
    // The sign is ignored and both comparisons are strict: 0.5 and -1 enable, while 0.0005 and
    // exactly 0.001f disable.
    if (Behaviour* behaviour = BoundBehaviour(bound))
        behaviour->SetEnabled(value > kEnabledThreshold || value < -kEnabledThreshold);
}

void MonoBehaviourPropertyBinding::WriteObjectReference(const BoundGenericValue& bound, int32_t instanceID) const
{
    (void)bound;
    (void)instanceID;
}

int32_t MonoBehaviourPropertyBinding::ReadObjectReference(const BoundGenericValue& bound) const
{
    (void)bound;
    return 0;
}

bool MonoBehaviourPropertyBinding::AttributeFromText(const std::string& attribute, bool isObjectReference,
                                                     GenericBinding& binding) const
{
    (void)binding;
    return attribute == "m_Enabled" && !isObjectReference;
}

int32_t MonoBehaviourPropertyBinding::Bind(Object& target, const GenericBinding& binding, BoundGenericValue& bound) const
{
    (void)target;
    (void)binding;
    (void)bound;
    return kBoolMessageParameter;
}

void RegisterMonoBehaviourPropertyBinding()
{
    // A repeated call registers the existing instance again instead of leaking a second one.
    if (g_Binding == nullptr)
        g_Binding = new MonoBehaviourPropertyBinding();
    GetAnimationBindingRegistry().Register(kMonoBehaviourClassID, MonoBehaviourPropertyBinding::kCustomType, g_Binding);
}

void UnregisterMonoBehaviourPropertyBinding()
{
    // The registry entry goes first, so that no lookup finds the freed binding.
    GetAnimationBindingRegistry().Unregister(kMonoBehaviourClassID, MonoBehaviourPropertyBinding::kCustomType);
    delete g_Binding;
    // Clearing the pointer lets a later registration create a new instance rather than hand out
    // the freed one.
    g_Binding = nullptr;
}
