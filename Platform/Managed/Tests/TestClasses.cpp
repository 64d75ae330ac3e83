/*
 * Registers the test classes with the runtime and defines the Animal methods that need more than
 * an inline body. The registration blocks list the fields and methods that tests can reach by
 * name, and RegisterTestClasses touches each class so that its registration is linked in and run.
 * CallFail and Walk exercise exceptions that cross a runtime invocation and a coroutine.
 */
#include "Platform/Managed/Tests/TestClasses.h"

using namespace managed;

MANAGED_REGISTER(managedtest::Vector2, managedtest::kTestImage, "Test", "Vector2")
{
    MANAGED_FIELD(x);
    MANAGED_FIELD(y);
}

namespace managedtest {
MANAGED_ENUM(Mood, kTestImage, "Test", "Mood")
managed::Ref<Node> Node::s_Root;
}

MANAGED_REGISTER(managedtest::Node, managedtest::kTestImage, "Test", "Node")
{
    MANAGED_FIELD(m_Value);
    MANAGED_FIELD(m_Next);
    MANAGED_FIELD(m_Children);
    MANAGED_STATIC_FIELD(s_Root);
}

MANAGED_REGISTER(managedtest::SpecialNode, managedtest::kTestImage, "Test", "SpecialNode") {}

MANAGED_REGISTER(managedtest::Animal, managedtest::kTestImage, "Test", "Animal")
{
    builder.Serializable();
    MANAGED_FIELD(m_Flag);
    MANAGED_FIELD(m_Legs);
    MANAGED_FIELD(m_NativePtr).Private();
    MANAGED_FIELD(m_Position);
    MANAGED_FIELD(m_Mood);
    MANAGED_FIELD(m_Name);
    MANAGED_FIELD(m_Weights);
    MANAGED_FIELD(m_Scores);
    MANAGED_FIELD(m_ConstructCount).NotSerialized();
    MANAGED_METHOD(Speak).Virtual();
    MANAGED_METHOD(Add);
    MANAGED_METHOD(Length);
    MANAGED_METHOD(Rename);
    MANAGED_METHOD(Describe);
    MANAGED_METHOD(Fail);
    MANAGED_METHOD(FailNative);
    MANAGED_METHOD(CallFail);
    MANAGED_METHOD(Twice);
    MANAGED_METHOD(Walk);
}

MANAGED_REGISTER(managedtest::Dog, managedtest::kTestImage, "Test", "Dog")
{
    // Dog lists its own Speak because its override has to be found under Dog as well as under
    // Animal.
    MANAGED_METHOD(Speak).Virtual();
}

MANAGED_REGISTER(managedtest::ThrowingConstructor, managedtest::kTestImage, "Test", "ThrowingConstructor") {}

namespace managedtest {

void Animal::CallFail() {
    // Detach hands over the reference, so the string outlives the temporary Ref; without it the
    // raw pointer would dangle after this statement. The Ref adopted on the next line takes that
    // reference back and releases it on exit, even when Throw leaves the method.
    void* arguments[] = {String::FromUtf8("inner").Detach()};
    Ref<String> keep = Ref<String>::Adopt(static_cast<String*>(arguments[0]));
    Ref<Exception> exception;
    // Invoke reports the failure through the last argument, and the same exception object is then
    // thrown on from this frame.
    Invoke(GetClass()->FindMethod("Fail"), this, arguments, &exception);
    Throw(exception);
}

managed::IEnumerator Animal::Walk(int32_t steps) {
    for (int32_t i = 0; i < steps; ++i) {
        m_Legs += 1;
        co_yield i;
    }
    co_yield String::FromUtf8("done");
    // A negative count skips the loop, so Walk(-1) first yields "done" and throws when it is
    // resumed after that.
    if (steps < 0) Throw<ArgumentException>("negative");
}

void RegisterTestClasses() {
    // Bases come before derived classes, and Vector2 and Mood before Animal, which has fields of
    // both types.
    GetCorlibImage();
    Vector2::StaticClass();
    ClassOf<Mood>();
    Node::StaticClass();
    SpecialNode::StaticClass();
    Animal::StaticClass();
    Dog::StaticClass();
    ThrowingConstructor::StaticClass();
}

}  // namespace managedtest
