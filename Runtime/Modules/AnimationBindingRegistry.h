#pragma once
// The registry of custom animation bindings: values that animation curves drive but that are
// not plain fields (a script component's enabled flag, renderer materials, sprites, blend-shape
// weights). Each binding serves one custom type (0-24) for one class. The animation system asks
// it for the binding of a curve; owners register at class initialisation and unregister at
// clean-up. Main thread.

#include <cstdint>
#include <string>
#include <vector>

class Object;
class IAnimationBinding;

// What a curve animates: hashes of the transform path and the attribute, the target's class,
// the script (instance ID of its script asset, or 0), the custom type and whether the curve
// holds object references.
struct GenericBinding
{
    uint32_t path = 0;
    uint32_t attribute = 0;
    int32_t script = 0;
    uint16_t classID = 0;
    uint8_t customType = 0;
    uint8_t isObjectReference = 0;
};

// An animator binding of custom type 8: it takes a curve in the clips that have it, but no value.
inline bool IsSkippedAnimatorBinding(const GenericBinding& binding)
{
    return binding.classID == 95 && binding.customType == 8;
}

// A binding resolved against one target object.
struct BoundGenericValue
{
    void* value = nullptr;
    int32_t kind = 0;
    IAnimationBinding* binding = nullptr;
    Object* target = nullptr;
};

class IAnimationBinding
{
public:
    virtual float ReadFloat(const BoundGenericValue& bound) const = 0;
    virtual void WriteFloat(const BoundGenericValue& bound, float value) const = 0;
    virtual void WriteObjectReference(const BoundGenericValue& bound, int32_t instanceID) const = 0;
    virtual int32_t ReadObjectReference(const BoundGenericValue& bound) const = 0;
    // True when the attribute text is this binding's; fills the binding's attribute then.
    virtual bool AttributeFromText(const std::string& attribute, bool isObjectReference,
                                   GenericBinding& binding) const = 0;
    // The value type the binding serves (100001 truth value, 100002 float, an engine class ID
    // for object references), or -1.
    virtual int32_t Bind(Object& target, const GenericBinding& binding, BoundGenericValue& bound) const = 0;
    // Conversions for authoring tools; nothing at run time asks them.
    virtual std::string AttributeTextFromPropertyPath(Object& target, const std::string& path) const;
    virtual std::string PropertyPathFromBinding(const GenericBinding& binding) const;

protected:
    ~IAnimationBinding() = default;
};

class AnimationBindingRegistry
{
public:
    static constexpr int kCustomTypeCount = 25;

    // Replaces an earlier binding of the custom type. Types outside 0-24 are refused with an error.
    void Register(int classID, int customType, IAnimationBinding* binding);
    // Removes the type's binding and its key, so that no dangling pointer stays behind.
    void Unregister(int classID, int customType);
    // Null when nothing serves the type.
    IAnimationBinding* GetBinding(int customType) const;
    // Keys of the registrations: custom type << 32 | class ID.
    const std::vector<uint64_t>& GetRegisteredKeys() const { return m_Keys; }

private:
    std::vector<uint64_t> m_Keys;
    IAnimationBinding* m_Bindings[kCustomTypeCount] = {};
};

AnimationBindingRegistry& GetAnimationBindingRegistry();
