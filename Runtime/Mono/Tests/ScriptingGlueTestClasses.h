#pragma once
// Script-level classes the scripting glue tests register in the image "GlueTestAssembly"
// (and "ZelvoEngine" "ZelvoException" in the engine image).
#include "Platform/Managed/Managed.h"

namespace gluetest
{
inline constexpr const char* kGlueTestImage = "GlueTestAssembly";

struct Pair
{
    MANAGED_VALUE_TYPE(Pair)
    int32_t first;
    int32_t second;
};

enum class Shade : int16_t
{
    Light = 1,
    Dark = 2
};
MANAGED_ENUM_DECL(Shade)

class MarkAttribute : public managed::Attribute
{
    MANAGED_CLASS(MarkAttribute, managed::Attribute)
};

class IGreeter
{
    MANAGED_INTERFACE(IGreeter)
    virtual managed::Ref<managed::String> Greet() = 0;
};

// Constructed through its script constructor when the glue makes one for a field.
class Part : public managed::Object
{
    MANAGED_CLASS(Part, managed::Object)
public:
    int32_t m_Size = 0;
    void Construct() { m_Size = 7; }
};

class Holder : public managed::Object
{
    MANAGED_CLASS(Holder, managed::Object)
public:
    int32_t m_Count = 0;
    managed::Ref<managed::String> m_Name;
    Pair m_Pair{};
    Shade m_Shade = Shade::Light;
    managed::Ref<managed::Array<int32_t>> m_Numbers;
    managed::Ref<managed::List<int32_t>> m_List;
    managed::Ref<Part> m_Part;
    managed::Ref<managed::Array<managed::Ref<Part>>> m_Parts;
};

class Base : public managed::Object, public IGreeter
{
    MANAGED_CLASS(Base, managed::Object)
public:
    managed::Ref<managed::String> Greet() override { return managed::String::FromUtf8("hello"); }
    int32_t Pick(int32_t a) { return a; }
    int32_t Pick(int32_t a, int32_t b) { return a + b; }
    static int32_t Make() { return 1; }
    void OnlyInBase() {}
    virtual managed::Ref<managed::String> Speak() { return managed::String::FromUtf8("base"); }
    void Generic() {}
};

class Derived : public Base
{
    MANAGED_CLASS(Derived, Base)
public:
    int32_t Pick(int32_t a) { return -a; }
    managed::Ref<managed::String> Speak() override { return managed::String::FromUtf8("derived"); }
};

class AbstractThing : public managed::Object
{
    MANAGED_CLASS(AbstractThing, managed::Object)
};

// Stands for an engine object: instance ID, then the cached native pointer.
class EngineProxy : public managed::Object
{
    MANAGED_CLASS(EngineProxy, managed::Object)
public:
    int32_t m_InstanceID = 0;
    void* m_CachedPtr = nullptr;
};

class ComponentProxy : public EngineProxy
{
    MANAGED_CLASS(ComponentProxy, EngineProxy)
};

// Counts live instances so tests see what the collector frees.
class Link : public managed::Object
{
    MANAGED_CLASS(Link, managed::Object)
public:
    Link() { ++s_Live; }
    ~Link() override { --s_Live; }
    managed::Ref<Link> m_Next;
    managed::Ref<EngineProxy> m_Target;
    static managed::Ref<Link> s_Root;
    static inline int s_Live = 0;
};

class Fragile : public managed::Object
{
    MANAGED_CLASS(Fragile, managed::Object)
public:
    void Construct();
};

class Raiser : public managed::Object
{
    MANAGED_CLASS(Raiser, managed::Object)
public:
    static void RaiseIndex(int32_t index);
    void Fail();
};

class ZelvoExceptionForTests : public managed::Exception
{
    MANAGED_CLASS(ZelvoExceptionForTests, managed::Exception)
public:
    using managed::Exception::Exception;
};

// A class of the test image that only looks like the core library's list.
class FakeList : public managed::Object
{
    MANAGED_CLASS(FakeList, managed::Object)
public:
    managed::Ref<managed::Array<int32_t>> m_Empty;
    managed::Ref<managed::Array<int32_t>> m_Items;
};
}  // namespace gluetest
