/*
 * Registers the test classes with the managed runtime, giving each an image, a namespace, a name
 * and the members that lookups by name can find. It also defines the few bodies that raise
 * exceptions through the glue, and the static Link root. The tests depend on these names, flags
 * and messages, so a change here shows up in their expectations.
 */
#include "Runtime/Mono/Tests/ScriptingGlueTestClasses.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"

using gluetest::kGlueTestImage;

// The core library first: a value type registered before System.Object would enter the
// ValueType base class's initialisation recursively.
static const bool s_CorlibRegisteredFirst = (managed::GetCorlibImage() != nullptr);

MANAGED_REGISTER(gluetest::Pair, kGlueTestImage, "GlueTest", "Pair")
{
    MANAGED_FIELD(first);
    MANAGED_FIELD(second);
}

namespace gluetest
{
MANAGED_ENUM(Shade, kGlueTestImage, "GlueTest", "Shade")
managed::Ref<Link> Link::s_Root;

void Raiser::RaiseIndex(int32_t index)
{
    RaiseIndexOutOfRangeException("index %d", index);
}

void Raiser::Fail()
{
    // The message becomes "failed here", which the invocation tests compare literally.
    RaiseZelvoException("failed %s", "here");
}

void Fragile::Construct()
{
    // Runs as the script constructor and always throws, with the text "fragile 3". Creating the
    // object without its constructor therefore still works.
    RaiseArgumentException("fragile %d", 3);
}
}  // namespace gluetest

MANAGED_REGISTER(gluetest::MarkAttribute, kGlueTestImage, "GlueTest", "MarkAttribute") {}
MANAGED_REGISTER(gluetest::IGreeter, kGlueTestImage, "GlueTest", "IGreeter") { MANAGED_METHOD(Greet); }

MANAGED_REGISTER(gluetest::Part, kGlueTestImage, "GlueTest", "Part")
{
    MANAGED_FIELD(m_Size);
}

MANAGED_REGISTER(gluetest::Holder, kGlueTestImage, "GlueTest", "Holder")
{
    builder.Serializable().Attribute(managed::New<gluetest::MarkAttribute>());
    MANAGED_FIELD(m_Count);
    MANAGED_FIELD(m_Name).Private();
    MANAGED_FIELD(m_Pair).NotSerialized();
    MANAGED_FIELD(m_Shade);
    MANAGED_FIELD(m_Numbers).Attribute(managed::New<gluetest::MarkAttribute>());
    MANAGED_FIELD(m_List);
    MANAGED_FIELD(m_Part).Protected();
    MANAGED_FIELD(m_Parts);
}

MANAGED_REGISTER(gluetest::Base, kGlueTestImage, "GlueTest", "Base")
{
    builder.Implements<gluetest::IGreeter>();
    // Pick is overloaded, so the member pointer type has to be spelled out to choose one
    // signature.
    MANAGED_METHOD_OVERLOAD(Pick, int32_t (Self::*)(int32_t));
    MANAGED_METHOD_OVERLOAD(Pick, int32_t (Self::*)(int32_t, int32_t));
    MANAGED_METHOD(Make);
    MANAGED_METHOD(OnlyInBase);
    MANAGED_METHOD(Speak).Virtual();
    MANAGED_METHOD(Generic);
    // Flags the method added last, so this line must directly follow the registration of Generic;
    // a method registered in between would get the flag instead.
    builder.GetClass()->GetMethods().back()->flags |= managed::kMethodGenericDefinition;
}

MANAGED_REGISTER(gluetest::Derived, kGlueTestImage, "", "Derived")
{
    // Derived declares a single Pick that hides both of the base's, so the name alone is
    // unambiguous here.
    MANAGED_METHOD(Pick);
    MANAGED_METHOD(Speak).Virtual();
}

MANAGED_REGISTER(gluetest::AbstractThing, kGlueTestImage, "GlueTest", "AbstractThing") { builder.Abstract(); }

MANAGED_REGISTER(gluetest::EngineProxy, kGlueTestImage, "GlueTest", "EngineProxy")
{
    MANAGED_FIELD(m_InstanceID).Private();
    MANAGED_FIELD(m_CachedPtr).Private();
}

MANAGED_REGISTER(gluetest::ComponentProxy, kGlueTestImage, "GlueTest", "ComponentProxy") {}

MANAGED_REGISTER(gluetest::Link, kGlueTestImage, "GlueTest", "Link")
{
    MANAGED_FIELD(m_Next);
    MANAGED_FIELD(m_Target);
    // Registering the static makes it visible to the liveness walk from statics, which starts at
    // this root.
    MANAGED_STATIC_FIELD(s_Root);
}

MANAGED_REGISTER(gluetest::Raiser, kGlueTestImage, "GlueTest", "Raiser")
{
    MANAGED_METHOD(RaiseIndex);
    MANAGED_METHOD(Fail);
}

MANAGED_REGISTER(gluetest::Fragile, kGlueTestImage, "GlueTest", "Fragile") {}

MANAGED_REGISTER(gluetest::ZelvoExceptionForTests, kEngineAssemblyName, "ZelvoEngine", "ZelvoException") {}

MANAGED_REGISTER(gluetest::FakeList, kGlueTestImage, "GlueTest", "List`1")
{
    MANAGED_FIELD(m_Empty);
    MANAGED_FIELD(m_Items);
}
