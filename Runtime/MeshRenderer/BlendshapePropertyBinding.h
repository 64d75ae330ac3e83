#pragma once
// The animation binding of blend-shape weights: curves named "blendShape." + a channel name drive
// a skinned mesh renderer's weight of that channel, found by the CRC-32 of its name in the
// renderer's current mesh.

#include "Runtime/Modules/AnimationBindingRegistry.h"

class BlendshapePropertyBinding final : public IAnimationBinding
{
public:
    static constexpr int kBindingKind = 20;

    float ReadFloat(const BoundGenericValue& bound) const override;
    void WriteFloat(const BoundGenericValue& bound, float value) const override;
    void WriteObjectReference(const BoundGenericValue&, int32_t) const override {}
    int32_t ReadObjectReference(const BoundGenericValue&) const override { return 0; }
    bool AttributeFromText(const std::string& attribute, bool isObjectReference,
                           GenericBinding& binding) const override;
    // The channel index goes into the bound value; -1 without a mesh or a channel of that hash.
    int32_t Bind(Object& target, const GenericBinding& binding, BoundGenericValue& bound) const override;
    std::string AttributeTextFromPropertyPath(Object& target, const std::string& path) const override;

    // The channel index a bound value carries.
    static int GetChannelIndex(const BoundGenericValue& bound);
    // "m_BlendShapeWeights.Array.data[<index>]" of a bound value (the curve binding the registry's
    // conversion is given does not hold the index).
    static std::string CurveAttributeToSerializedPath(const BoundGenericValue& bound);
};
