#pragma once
// Animation curves on "m_Enabled" of a script component switch the script on and off: the
// binding of custom type 24 for class 114 maps the enabled flag to a curve value and back.
#include "Runtime/Modules/AnimationBindingRegistry.h"

class MonoBehaviourPropertyBinding final : public IAnimationBinding
{
public:
    static constexpr int kCustomType = 24;

    // 1 when the bound behaviour is enabled, else 0.
    float ReadFloat(const BoundGenericValue& bound) const override;
    // Enables the behaviour for values beyond +-0.001, disables it otherwise.
    void WriteFloat(const BoundGenericValue& bound, float value) const override;
    void WriteObjectReference(const BoundGenericValue& bound, int32_t instanceID) const override;
    int32_t ReadObjectReference(const BoundGenericValue& bound) const override;
    // Exactly "m_Enabled" on a float curve.
    bool AttributeFromText(const std::string& attribute, bool isObjectReference, GenericBinding& binding) const override;
    // The truth-value kind (100001).
    int32_t Bind(Object& target, const GenericBinding& binding, BoundGenericValue& bound) const override;
};

// The one instance, made and registered at MonoBehaviour's class initialisation.
void RegisterMonoBehaviourPropertyBinding();
// Frees it and removes it from the registry.
void UnregisterMonoBehaviourPropertyBinding();
