/*
 * Checks the thin layer through which the engine looks into managed classes: fields, types, class
 * relations, attributes and methods. The expected values come from the C++ declarations of the
 * test classes, through offsetof, class pointers and method lists, and the results are mostly
 * compared by identity. Many checks pass null or a class of the wrong kind, because the queries
 * answer those with null or false. The last test goes further and invokes the methods it has
 * resolved.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvoke.h"
#include "Runtime/Mono/Tests/ScriptingGlueTestClasses.h"

using namespace gluetest;

TEST(ScriptingClassesTest, FieldsComeInDeclarationOrderWithOffsetsFlagsAndTypeCodes)
{
    struct Expected
    {
        const char* name;
        size_t offset;
        int typeCode;
        uint32_t access;
        managed::Class* typeClass;
    };
    // The rows follow the declaration order of Holder, which the test compares index by index, so
    // a new field there needs a row at the same place. An enum has the value-type code and no code
    // of its own, and a list counts as a generic instance. For an array the class is that of the
    // array, not of its elements.
    const Expected expected[] = {
        {"m_Count", offsetof(Holder, m_Count), kScriptingTypeI4, managed::kFieldPublic, managed::ClassOf<int32_t>()},
        {"m_Name", offsetof(Holder, m_Name), kScriptingTypeString, managed::kFieldPrivate, managed::String::StaticClass()},
        {"m_Pair", offsetof(Holder, m_Pair), kScriptingTypeValueType, managed::kFieldPublic, Pair::StaticClass()},
        {"m_Shade", offsetof(Holder, m_Shade), kScriptingTypeValueType, managed::kFieldPublic, managed::ClassOf<Shade>()},
        {"m_Numbers", offsetof(Holder, m_Numbers), kScriptingTypeSzArray, managed::kFieldPublic,
         managed::Array<int32_t>::StaticClass()},
        {"m_List", offsetof(Holder, m_List), kScriptingTypeGenericInstance, managed::kFieldPublic,
         managed::List<int32_t>::StaticClass()},
        {"m_Part", offsetof(Holder, m_Part), kScriptingTypeClass, managed::kFieldFamily, Part::StaticClass()},
        {"m_Parts", offsetof(Holder, m_Parts), kScriptingTypeSzArray, managed::kFieldPublic,
         managed::Array<managed::Ref<Part>>::StaticClass()},
    };
    std::vector<const managed::Field*> fields;
    ScriptingClassGetFields(Holder::StaticClass(), fields);
    // The loop indexes both lists with one counter, so a different length has to end the test
    // here.
    ASSERT_EQ(fields.size(), std::size(expected));
    for (size_t i = 0; i < fields.size(); ++i)
    {
        SCOPED_TRACE(expected[i].name);
        const managed::Field* field = fields[i];
        EXPECT_STREQ(ScriptingFieldGetName(field), expected[i].name);
        EXPECT_EQ(ScriptingFieldGetOffset(field), static_cast<int>(expected[i].offset));
        // The first 16 bytes of an object are its header, so an instance field cannot start below
        // that.
        EXPECT_GE(ScriptingFieldGetOffset(field), 16);
        const managed::Type* type = ScriptingFieldGetTypeRecord(field);
        EXPECT_EQ(ScriptingFieldGetType(type), expected[i].typeCode);
        EXPECT_EQ(ScriptingTypeToClass(type), expected[i].typeClass);
        // The mask is needed because the flags hold more than the access level: m_Pair also
        // carries the not-serialized bit checked below.
        EXPECT_EQ(ScriptingFieldGetFlags(field) & managed::kFieldAccessMask, expected[i].access);
        // Private and family fields must both come out as not public; m_Name and m_Part are the
        // rows for that.
        EXPECT_EQ(IsPublicFieldAccess(ScriptingFieldGetFlags(field)), expected[i].access == managed::kFieldPublic);
        EXPECT_EQ(ScriptingFieldGetParent(field), Holder::StaticClass());
        // Lookup by name has to return the very record that the enumeration gave, not an equal
        // copy.
        EXPECT_EQ(ScriptingClassGetField(Holder::StaticClass(), expected[i].name), field);
    }
    // Index 2 is m_Pair. The indexes used from here on are positions in the table above.
    EXPECT_NE(ScriptingFieldGetFlags(fields[2]) & managed::kFieldNotSerialized, 0u);
    EXPECT_EQ(ScriptingClassGetField(Holder::StaticClass(), "m_Missing"), nullptr);

    // Arrays give their element class; other types their own class.
    EXPECT_EQ(ScriptingTypeGetElementClass(ScriptingFieldGetTypeRecord(fields[4])), managed::ClassOf<int32_t>());
    // m_Parts is an array of references, and its element class is Part itself, the same answer
    // that the plain field m_Part gives on the next line.
    EXPECT_EQ(ScriptingTypeGetElementClass(ScriptingFieldGetTypeRecord(fields[7])), Part::StaticClass());
    EXPECT_EQ(ScriptingTypeGetElementClass(ScriptingFieldGetTypeRecord(fields[6])), Part::StaticClass());
    // The type name includes the namespace, unlike the class name, which is plain "Holder" in the
    // next test.
    EXPECT_EQ(ScriptingTypeGetName(ScriptingFieldGetTypeRecord(fields[6])), "GlueTest.Part");
}

TEST(ScriptingClassesTest, ClassQueries)
{
    managed::Class* holder = Holder::StaticClass();
    managed::Class* base = Base::StaticClass();
    managed::Class* derived = Derived::StaticClass();
    managed::Class* root = managed::Object::StaticClass();

    EXPECT_EQ(ScriptingClassFromName(managed::Image::Find(kGlueTestImage), "GlueTest", "Holder"), holder);
    EXPECT_EQ(ScriptingClassFromName(managed::Image::Find(kGlueTestImage), "GlueTest", "Nothing"), nullptr);
    // A null image is answered with null, so the result of an image lookup can be passed on
    // unchecked.
    EXPECT_EQ(ScriptingClassFromName(nullptr, "GlueTest", "Holder"), nullptr);
    EXPECT_STREQ(ScriptingClassGetName(holder), "Holder");
    EXPECT_STREQ(ScriptingClassGetNamespace(holder), "GlueTest");
    EXPECT_STREQ(ScriptingClassGetNamespace(derived), "");
    EXPECT_EQ(ScriptingClassGetParent(derived), base);
    EXPECT_EQ(ScriptingClassGetParent(root), nullptr);
    EXPECT_EQ(ScriptingClassGetImage(holder), managed::Image::Find(kGlueTestImage));
    // The string class belongs to the core library, so the image follows the class and not the
    // caller.
    EXPECT_EQ(ScriptingClassGetImage(managed::String::StaticClass()), GetCorlibImage());
    EXPECT_EQ(ScriptingClassGetType(holder)->klass, holder);
    EXPECT_EQ(ScriptingTypeGetKind(ScriptingClassGetType(holder)), kScriptingTypeClass);

    // A class counts as a subclass of itself, so a caller that wants only true descendants has to
    // compare the two as well.
    EXPECT_TRUE(ScriptingClassIsSubclassOf(derived, derived));
    EXPECT_TRUE(ScriptingClassIsSubclassOf(derived, base));
    EXPECT_TRUE(ScriptingClassIsSubclassOf(derived, IGreeter::StaticClass()));  // through the base's interface
    EXPECT_FALSE(ScriptingClassIsSubclassOf(base, derived));
    // Null on either side gives false.
    EXPECT_FALSE(ScriptingClassIsSubclassOf(base, nullptr));
    EXPECT_FALSE(ScriptingClassIsSubclassOf(nullptr, base));

    EXPECT_EQ(ScriptingClassGetFlags(holder) & managed::kClassSerializable, managed::kClassSerializable);
    EXPECT_TRUE(ScriptingClassIsAbstract(AbstractThing::StaticClass()));
    EXPECT_FALSE(ScriptingClassIsAbstract(holder));
    EXPECT_TRUE(ScriptingClassIsInterface(IGreeter::StaticClass()));
    // Comparing with the mask and not with zero demands both bits; either one alone would fail.
    EXPECT_EQ(ScriptingClassGetFlags(IGreeter::StaticClass()) & 0xA0u, 0xA0u);
    EXPECT_FALSE(ScriptingClassIsInterface(base));

    managed::Class* shade = managed::ClassOf<Shade>();
    // An enum is also a value type, so code that treats the two differently has to ask about the
    // enum first. Pair shows the reverse: a value type that is no enum and therefore has no base
    // type.
    EXPECT_TRUE(ScriptingClassIsEnum(shade));
    EXPECT_TRUE(ScriptingClassIsValueType(shade));
    EXPECT_EQ(ScriptingTypeGetKind(ScriptingClassEnumBaseType(shade)), kScriptingTypeI2);
    EXPECT_FALSE(ScriptingClassIsEnum(Pair::StaticClass()));
    EXPECT_TRUE(ScriptingClassIsValueType(Pair::StaticClass()));
    EXPECT_EQ(ScriptingClassEnumBaseType(Pair::StaticClass()), nullptr);
    EXPECT_FALSE(ScriptingClassIsValueType(holder));
    EXPECT_EQ(ScriptingClassValueSize(Pair::StaticClass()), 8);
    // For a reference class this is the size of the reference that a field would hold, not of the
    // object: Holder has eight fields and still gives 8. The enum gives 2, the size of its 16-bit
    // base.
    EXPECT_EQ(ScriptingClassValueSize(holder), 8);
    EXPECT_EQ(ScriptingClassValueSize(shade), 2);

    managed::Class* mark = MarkAttribute::StaticClass();
    EXPECT_TRUE(ScriptingClassHasAttribute(holder, mark));
    EXPECT_FALSE(ScriptingClassHasAttribute(base, mark));
    // Attributes are looked up on the field itself: Holder is marked, yet its field m_Count does
    // not count as marked.
    EXPECT_TRUE(ScriptingFieldHasAttribute(ScriptingClassGetField(holder, "m_Numbers"), mark));
    EXPECT_FALSE(ScriptingFieldHasAttribute(ScriptingClassGetField(holder, "m_Count"), mark));

    managed::Object* systemType = ScriptingClassGetSystemType(holder);
    ASSERT_NE(systemType, nullptr);
    EXPECT_EQ(ScriptingClassFromSystemType(systemType), holder);
    EXPECT_EQ(ScriptingClassFromSystemType(nullptr), nullptr);
    EXPECT_EQ(ScriptingClassGetSystemType(nullptr), nullptr);
    // Any managed object can be passed, so the function has to recognize that this one is not a
    // type object and return null.
    managed::Ref<Holder> notAType = managed::New<Holder>();
    EXPECT_EQ(ScriptingClassFromSystemType(notAType.Get()), nullptr);
}

// Shows that a list is recognized by where its class comes from as well as by its name, so a
// script class with the same name is not taken for one.
TEST(ScriptingClassesTest, GenericListIsTheCoreLibrarysOnly)
{
    managed::Class* list = managed::List<int32_t>::StaticClass();
    EXPECT_TRUE(ScriptingClassIsGenericList(list));
    EXPECT_TRUE(ScriptingClassIsGenericList(managed::List<managed::Ref<Part>>::StaticClass()));
    EXPECT_FALSE(ScriptingClassIsGenericList(FakeList::StaticClass()));  // same name, other image
    EXPECT_FALSE(ScriptingClassIsGenericList(Holder::StaticClass()));
    EXPECT_FALSE(ScriptingClassIsGenericList(nullptr));

    // The items field is the array behind the list. Its element class is how the list's own
    // element type is found, here int.
    const managed::Field* items = GetGenericListItemsField(list);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(ScriptingFieldGetType(items->type), kScriptingTypeSzArray);
    EXPECT_EQ(ScriptingTypeGetElementClass(items->type), managed::ClassOf<int32_t>());
    // The lookup does its own check for a list, so a class that only looks like one gives null.
    EXPECT_EQ(GetGenericListItemsField(FakeList::StaticClass()), nullptr);
}

TEST(ScriptingClassesTest, UnsupportedEnumMessageNamesTypeFieldAndClass)
{
    // The type is given with its namespace, the class without it.
    EXPECT_EQ(ReportUnsupportedEnumType(ScriptingClassGetField(Holder::StaticClass(), "m_Shade")),
              "Unsupported enum type 'GlueTest.Shade' used for field 'm_Shade' in class 'Holder'");
}

TEST(ScriptingClassesTest, MethodLookupByName)
{
    managed::Class* base = Base::StaticClass();
    managed::Class* derived = Derived::StaticClass();
    // The methods are picked by position, so the order of declaration in Base and Derived matters:
    // a method added before these shifts the indexes.
    const std::vector<managed::Method*>& baseMethods = base->GetMethods();
    const managed::Method* pick1 = baseMethods[0];
    const managed::Method* pick2 = baseMethods[1];
    const managed::Method* make = baseMethods[2];
    const managed::Method* derivedPick = derived->GetMethods()[0];

    // An argument count of -1 accepts any number of parameters, and flags of 0 apply no filter.
    struct Case
    {
        const char* label;
        managed::Class* klass;
        const char* name;
        int argumentCount;
        int flags;
        const managed::Method* expected;
    };
    // The search goes through the class itself and then its base. Derived has its own Pick for one
    // argument, so that one wins; for two arguments it has none, and the search goes on to pick2
    // in Base. The declared-only flag stops it before that step.
    const Case cases[] = {
        {"any count: first overload", base, "Pick", -1, 0, pick1},
        {"two arguments", base, "Pick", 2, 0, pick2},
        {"no such count", base, "Pick", 3, 0, nullptr},
        {"case-sensitive", base, "pick", -1, 0, nullptr},
        {"derived declares its own first", derived, "Pick", 1, 0, derivedPick},
        {"base searched", derived, "Pick", 2, 0, pick2},
        {"base searched for base-only", derived, "OnlyInBase", -1, 0, baseMethods[3]},
        {"declared only: base-only not found", derived, "OnlyInBase", -1, kScriptingMethodDeclaredOnly, nullptr},
        {"instance only rejects static", base, "Make", -1, kScriptingMethodInstanceOnly, nullptr},
        {"static only finds static", base, "Make", -1, kScriptingMethodStaticOnly, make},
        {"static only rejects instance", base, "Pick", -1, kScriptingMethodStaticOnly, nullptr},
        {"no-argument filter", base, "Pick", -1, kScriptingMethodNoArguments, nullptr},
        {"open generic never matches", base, "Generic", -1, 0, nullptr},
        {"null class", nullptr, "Pick", -1, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        ScriptingMethodRef found = ScriptingFindMethod(c.klass, c.name, c.argumentCount, c.flags);
        EXPECT_EQ(found.method, c.expected);
        // Lookup leaves the extra byte at 0, both for a found method and for none; only a caller
        // gives it another value.
        EXPECT_EQ(found.extra, 0);
    }
    EXPECT_EQ(ScriptingFindMethodByName(derived, "Pick", 2).method, pick2);
    // This variant takes flags where the one above takes an argument count, and returns the bare
    // method pointer.
    EXPECT_EQ(FindScriptMethodByName(derived, "OnlyInBase", 0), baseMethods[3]);
    EXPECT_EQ(FindScriptMethodByName(derived, "OnlyInBase", kScriptingMethodDeclaredOnly), nullptr);

    EXPECT_STREQ(ScriptingMethodGetName(pick2), "Pick");
    EXPECT_EQ(ScriptingMethodGetParameterCount(pick2), 2);
    EXPECT_EQ(ScriptingMethodGetParameterType(pick2, 1)->klass, managed::ClassOf<int32_t>());
    // The method has parameters 0 and 1, so 2 is the first index past the end. That and a negative
    // index both give null.
    EXPECT_EQ(ScriptingMethodGetParameterType(pick2, 2), nullptr);
    EXPECT_EQ(ScriptingMethodGetParameterType(pick2, -1), nullptr);
    EXPECT_EQ(ScriptingMethodGetReturnType(pick2)->klass, managed::ClassOf<int32_t>());
    EXPECT_TRUE(ScriptingMethodIsInstance(pick2));
    EXPECT_FALSE(ScriptingMethodIsInstance(make));
    EXPECT_EQ(ScriptingMethodGetClass(derivedPick), derived);
}

// Follows a method reference from lookup through resolution against an object to the call, once
// for a virtual method and once for an interface method.
TEST(ScriptingClassesTest, VirtualMethodResolvesToTheObjectsOverride)
{
    ScriptingMethodRef speak = ScriptingFindMethodByName(Base::StaticClass(), "Speak", 0);
    ScriptingMethodRef pick = ScriptingFindMethodByName(Base::StaticClass(), "Pick", 1);
    ASSERT_TRUE(speak);
    // Lookup leaves this byte at 0, so a 5 after resolution can only have been carried over.
    speak.extra = 5;
    managed::Ref<Derived> derived = managed::New<Derived>();
    managed::Ref<Base> base = managed::New<Base>();

    ScriptingMethodRef resolved = ScriptingObjectGetVirtualMethod(derived.Get(), speak);
    EXPECT_EQ(ScriptingMethodGetClass(resolved.method), Derived::StaticClass());
    EXPECT_EQ(resolved.extra, 5);  // the byte travels with the method
    // An object of the declaring class has nothing to override, so the same reference comes back,
    // extra byte included.
    EXPECT_EQ(ScriptingObjectGetVirtualMethod(base.Get(), speak), speak);
    // Non-virtual methods come back unchanged even when the subclass hides them.
    EXPECT_EQ(ScriptingObjectGetVirtualMethod(derived.Get(), pick), pick);
    // Without an object there is no class to resolve against, and the method is returned as it
    // was.
    EXPECT_EQ(ScriptingObjectGetVirtualMethod(nullptr, speak), speak);
    EXPECT_EQ(ScriptingObjectGetClass(derived.Get()), Derived::StaticClass());
    EXPECT_EQ(ScriptingObjectGetClass(nullptr), nullptr);

    managed::Ref<managed::Exception> exception;
    // The method takes no parameters, so the argument list is null. A thrown exception comes back
    // through the last argument, which is why it is checked before the result is used.
    managed::Ref<managed::Object> result = ScriptingInvokeMethodPlain(resolved, derived.Get(), nullptr, &exception);
    EXPECT_TRUE(exception.IsNull());
    EXPECT_EQ(static_cast<managed::String*>(result.Get())->ToUtf8(), "derived");

    // An interface method resolves to the implementation the object's class uses.
    ScriptingMethodRef greet = ScriptingFindMethodByName(IGreeter::StaticClass(), "Greet", 0);
    ASSERT_TRUE(greet);
    ScriptingMethodRef implementation = ScriptingObjectGetVirtualMethod(derived.Get(), greet);
    EXPECT_EQ(implementation, greet);  // not registered by the class: the interface's invoker reaches the override
    result = ScriptingInvokeMethodPlain(implementation, derived.Get(), nullptr, &exception);
    // This one is fatal because the next line uses the result as a string, which it is only when
    // the call went through.
    ASSERT_TRUE(exception.IsNull());
    EXPECT_EQ(static_cast<managed::String*>(result.Get())->ToUtf8(), "hello");
}
