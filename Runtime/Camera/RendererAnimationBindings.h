#pragma once
// The two animation bindings every renderer class has: material references in material slots
// ("m_Materials.Array.data[<slot>]", object-reference curves) and shader property values
// ("material.<name>", "material.<name>.<component>"), which go into the renderer's own property
// block and never touch the shared materials. The renderer class registers both at its start.

#include "Runtime/Modules/AnimationBindingRegistry.h"

class RendererAnimationBinding final : public IAnimationBinding
{
public:
    static constexpr int kBindingKind = 21;

    float ReadFloat(const BoundGenericValue&) const override { return 0.0f; }
    void WriteFloat(const BoundGenericValue&, float) const override {}
    // Slots outside the renderer's materials are ignored when writing and read as 0.
    void WriteObjectReference(const BoundGenericValue& bound, int32_t instanceID) const override;
    int32_t ReadObjectReference(const BoundGenericValue& bound) const override;
    bool AttributeFromText(const std::string& attribute, bool isObjectReference,
                           GenericBinding& binding) const override;
    int32_t Bind(Object& target, const GenericBinding& binding, BoundGenericValue& bound) const override;
};

// Attribute bits 0-27: the property (name hash in a curve binding, property ID once bound);
// 28-29: the component; 30-31: the value type.
class RendererMaterialAnimationBinding final : public IAnimationBinding
{
public:
    static constexpr int kBindingKind = 22;
    enum ValueType
    {
        kVectorComponent = 0,
        kColorComponent = 1,
        kFloatValue = 2,
    };

    float ReadFloat(const BoundGenericValue& bound) const override;
    void WriteFloat(const BoundGenericValue& bound, float value) const override;
    void WriteObjectReference(const BoundGenericValue&, int32_t) const override {}
    int32_t ReadObjectReference(const BoundGenericValue&) const override { return 0; }
    bool AttributeFromText(const std::string& attribute, bool isObjectReference,
                           GenericBinding& binding) const override;
    int32_t Bind(Object& target, const GenericBinding& binding, BoundGenericValue& bound) const override;

    // The attribute a bound value carries.
    static uint32_t GetBoundAttribute(const BoundGenericValue& bound);
};

void RegisterRendererAnimationBindings();
void UnregisterRendererAnimationBindings();
