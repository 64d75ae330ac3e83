#pragma once
// Small script-level classes the runtime tests register in the image "TestAssembly".
#include "Platform/Managed/Managed.h"

namespace managedtest {

inline constexpr const char* kTestImage = "TestAssembly";

struct Vector2 {
    MANAGED_VALUE_TYPE(Vector2)
    float x;
    float y;
};

enum class Mood : int16_t { Calm = 0, Angry = 3 };
MANAGED_ENUM_DECL(Mood)

// Counts live instances, so tests can see when objects are freed.
class Node : public managed::Object {
    MANAGED_CLASS(Node, managed::Object)
public:
    Node() { ++s_Live; }
    ~Node() override { --s_Live; }

    int32_t m_Value = 0;
    managed::Ref<Node> m_Next;
    managed::Ref<managed::List<managed::Ref<Node>>> m_Children;
    static managed::Ref<Node> s_Root;
    static inline int s_Live = 0;
};

class SpecialNode : public Node {
    MANAGED_CLASS(SpecialNode, Node)
};

class Animal : public managed::Object {
    MANAGED_CLASS(Animal, managed::Object)
public:
    bool m_Flag = false;
    int32_t m_Legs = 0;
    void* m_NativePtr = nullptr;
    Vector2 m_Position{};
    Mood m_Mood = Mood::Calm;
    managed::Ref<managed::String> m_Name;
    managed::Ref<managed::Array<float>> m_Weights;
    managed::Ref<managed::List<int32_t>> m_Scores;
    int32_t m_ConstructCount = 0;

    void Construct() { ++m_ConstructCount; m_Legs = 4; }
    virtual managed::Ref<managed::String> Speak() { return managed::String::FromUtf8("..."); }
    int32_t Add(int32_t a, float b, bool negate) { return negate ? -(a + static_cast<int32_t>(b)) : a + static_cast<int32_t>(b); }
    float Length(const Vector2& v) { return v.x + v.y; }
    void Rename(managed::Ref<managed::String> name) { m_Name = std::move(name); }
    void Describe(managed::Ref<managed::String>& out) { out = managed::String::FromUtf8("described"); }
    void Fail(managed::Ref<managed::String> message) { managed::Throw<managed::ArgumentException>(message->ToUtf8()); }
    void FailNative() { throw std::runtime_error("native failure"); }
    void CallFail();  // invokes Fail through the runtime, so that two frames are on the stack
    static int32_t Twice(int32_t value) { return value * 2; }
    managed::IEnumerator Walk(int32_t steps);
};

class Dog : public Animal {
    MANAGED_CLASS(Dog, Animal)
public:
    managed::Ref<managed::String> Speak() override { return managed::String::FromUtf8("Woof"); }
};

class ThrowingConstructor : public managed::Object {
    MANAGED_CLASS(ThrowingConstructor, managed::Object)
public:
    void Construct() { managed::Throw<managed::InvalidOperationException>("no"); }
};

// Forces registration of the test classes (they live in a static library).
void RegisterTestClasses();

}  // namespace managedtest
