/*
 * Checks that the metadata built for native script classes agrees with the real memory of their
 * objects. RegisterTestClasses runs once before the first test, and the tests then start from
 * StaticClass(), ClassOf<T>() or a lookup by image, namespace and name. Layout tests compare the
 * recorded offsets with offsetof, or read array and list memory directly at those offsets, so a
 * change to a test class or to the object layout shows up here. Other tests go from metadata to
 * live objects: created without a constructor, boxed, put in arrays made at run time, and released
 * again. The live count in Node is shared by the whole process, so it is compared with a starting
 * value.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "Platform/Managed/Tests/TestClasses.h"

using namespace managed;
using namespace managedtest;

class MetadataTest : public ::testing::Test {
protected:
    // The lookups through Image::Find need the test image to be filled already, so registration
    // comes before the first test rather than inside one.
    static void SetUpTestSuite() { RegisterTestClasses(); }
};

TEST_F(MetadataTest, ClassesAreFoundByImageNamespaceAndName) {
    Image* image = Image::Find(kTestImage);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->FindClass("Test", "Animal"), Animal::StaticClass());
    EXPECT_EQ(image->FindClass("Test", "Dog")->GetParent(), Animal::StaticClass());
    EXPECT_EQ(image->FindClass("Other", "Animal"), nullptr);
    EXPECT_EQ(GetCorlibImage()->FindClass("System", "String"), String::StaticClass());
    EXPECT_EQ(GetCorlibImage()->FindClass("System", "Object")->GetParent(), nullptr);
    EXPECT_EQ(GetCorlibImage()->FindClass("System.Security", "SecurityException"), SecurityException::StaticClass());
}

// Rows are matched to fields by index, so a field added to Animal needs a row at the same place in
// the table. The offsets come from offsetof on the C++ class, which already includes the object
// header. An enum field has the code ValueType just as a struct has; only its class tells the two
// apart.
TEST_F(MetadataTest, FieldsComeInDeclarationOrderWithHeaderCountingOffsetsAndTypeCodes) {
    struct Expected {
        const char* name;
        std::size_t offset;
        TypeCode code;
        Class* klass;
    };
    const Expected expected[] = {
        {"m_Flag", offsetof(Animal, m_Flag), TypeCode::Boolean, ClassOf<bool>()},
        {"m_Legs", offsetof(Animal, m_Legs), TypeCode::Int32, ClassOf<int32_t>()},
        {"m_NativePtr", offsetof(Animal, m_NativePtr), TypeCode::IntPtr, ClassOf<void*>()},
        {"m_Position", offsetof(Animal, m_Position), TypeCode::ValueType, Vector2::StaticClass()},
        {"m_Mood", offsetof(Animal, m_Mood), TypeCode::ValueType, ClassOf<Mood>()},
        {"m_Name", offsetof(Animal, m_Name), TypeCode::String, String::StaticClass()},
        {"m_Weights", offsetof(Animal, m_Weights), TypeCode::SzArray, ClassOf<float>()->GetArrayClass()},
        {"m_Scores", offsetof(Animal, m_Scores), TypeCode::GenericInstance, List<int32_t>::StaticClass()},
        {"m_ConstructCount", offsetof(Animal, m_ConstructCount), TypeCode::Int32, ClassOf<int32_t>()},
    };
    const std::vector<Field*>& fields = Animal::StaticClass()->GetFields();
    // An assertion that stops the test, because the loop and the direct indexes up to 8 below rely
    // on the two sizes being equal.
    ASSERT_EQ(fields.size(), std::size(expected));
    EXPECT_EQ(fields[0]->offset, 16u) << "the first field follows the 16-byte header";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_STREQ(fields[i]->name, expected[i].name);
        EXPECT_EQ(fields[i]->offset, expected[i].offset);
        EXPECT_EQ(fields[i]->type->code, expected[i].code);
        EXPECT_EQ(fields[i]->type->klass, expected[i].klass);
        EXPECT_EQ(fields[i]->parent, Animal::StaticClass());
    }
    // Access is a value inside a group of bits, not a flag of its own, so it is masked and
    // compared. The indexes follow the table above: 0 is m_Flag, 2 is m_NativePtr and 8 is
    // m_ConstructCount.
    EXPECT_EQ(fields[0]->attributes & kFieldAccessMask, kFieldPublic);
    EXPECT_EQ(fields[2]->attributes & kFieldAccessMask, kFieldPrivate);
    EXPECT_NE(fields[8]->attributes & kFieldNotSerialized, 0);
    EXPECT_EQ(Dog::StaticClass()->GetFields().size(), 0u) << "only declared fields are listed";
}

TEST_F(MetadataTest, ValueTypesEnumsAndClassFlags) {
    Class* vector = Vector2::StaticClass();
    EXPECT_TRUE(vector->IsValueType());
    EXPECT_EQ(vector->GetValueSize(), sizeof(Vector2));
    // The bare struct has no header, yet its field offsets are stored as if it had one: a y at
    // native offset 4 is recorded as 20. Code that works on an unboxed value must take the 16 off
    // again.
    EXPECT_EQ(vector->GetFields()[1]->offset, 16 + offsetof(Vector2, y)) << "value-type offsets count the header as if boxed";

    Class* mood = ClassOf<Mood>();
    EXPECT_TRUE(mood->IsEnum());
    EXPECT_TRUE(mood->IsValueType());
    // The underlying integer type is found only by this call here, since a field of the enum type
    // carries the code ValueType.
    EXPECT_EQ(mood->GetEnumBaseType()->code, TypeCode::Int16);

    EXPECT_NE(Animal::StaticClass()->GetFlags() & kClassSerializable, 0u);
    EXPECT_EQ(Dog::StaticClass()->GetFlags() & kClassSerializable, 0u);
    EXPECT_NE(Enumerator::StaticClass()->GetFlags() & kClassInterface, 0u);
    EXPECT_NE(Enumerator::StaticClass()->GetFlags() & kClassAbstract, 0u);
    EXPECT_TRUE(Dog::StaticClass()->IsSubclassOf(Animal::StaticClass()));
    // A class counts as a subclass of itself, so this query cannot be used to ask for a strictly
    // derived class.
    EXPECT_TRUE(Dog::StaticClass()->IsSubclassOf(Dog::StaticClass()));
    EXPECT_FALSE(Animal::StaticClass()->IsSubclassOf(Dog::StaticClass()));
    EXPECT_TRUE(CoroutineEnumerator::StaticClass()->IsSubclassOf(Enumerator::StaticClass()));
}

TEST_F(MetadataTest, MethodsComeInDeclarationOrderWithSignatures) {
    const std::vector<Method*>& methods = Animal::StaticClass()->GetMethods();
    // A lower bound, so that more methods can be appended to Animal. Speak and Add must stay the
    // first two, while the others are looked up by name.
    ASSERT_GE(methods.size(), 3u);
    EXPECT_STREQ(methods[0]->name, "Speak");
    EXPECT_TRUE(methods[0]->IsVirtual());
    const Method* add = methods[1];
    EXPECT_STREQ(add->name, "Add");
    ASSERT_EQ(add->GetParameterCount(), 3);
    EXPECT_EQ(add->parameters[0]->code, TypeCode::Int32);
    EXPECT_EQ(add->parameters[1]->code, TypeCode::Single);
    EXPECT_EQ(add->parameters[2]->code, TypeCode::Boolean);
    EXPECT_EQ(add->returnType->code, TypeCode::Int32);
    EXPECT_FALSE(add->IsStatic());
    EXPECT_TRUE(Animal::StaticClass()->FindMethod("Twice")->IsStatic());
    EXPECT_EQ(Animal::StaticClass()->FindMethod("Walk")->returnType->klass, Enumerator::StaticClass());
    // Compares pointers: Dog has no copy of the inherited method, the lookup returns the same
    // Method object that Animal lists.
    EXPECT_EQ(Dog::StaticClass()->FindMethod("Add"), add) << "lookups continue in the base class";
}

TEST_F(MetadataTest, CreationWithoutAndWithTheDefaultConstructor) {
    // CreateInstance builds the C++ object but leaves the script constructor to a separate call.
    // The count in m_ConstructCount therefore goes from 0 to 1 only at RunDefaultConstructor,
    // whereas New<T>() does both steps at once.
    Ref<Object> created = Animal::StaticClass()->CreateInstance();
    auto* animal = dynamic_cast<Animal*>(created.Get());
    ASSERT_NE(animal, nullptr);
    EXPECT_EQ(animal->m_ConstructCount, 0) << "no script constructor runs";
    EXPECT_EQ(created->GetRefCount(), 1u);
    Animal::StaticClass()->RunDefaultConstructor(animal);
    EXPECT_EQ(animal->m_ConstructCount, 1);
    EXPECT_EQ(animal->m_Legs, 4);
    EXPECT_EQ(New<Animal>()->m_ConstructCount, 1) << "New<T>() runs the script constructor";

    EXPECT_TRUE(Enumerator::StaticClass()->CreateInstance().IsNull()) << "interfaces are not instantiated";
    // For a value type the result is a box holding a zeroed value, not a null reference as for an
    // interface.
    Ref<Object> boxed = Vector2::StaticClass()->CreateInstance();
    ASSERT_FALSE(boxed.IsNull());
    EXPECT_EQ(boxed->GetClass(), Vector2::StaticClass());
    EXPECT_EQ(Unbox<Vector2>(boxed.Get()).y, 0.0f);
}

TEST_F(MetadataTest, ArrayAndListLayouts) {
    Ref<Array<int32_t>> numbers = Array<int32_t>::New(3);
    (*numbers)[2] = 7;
    // Elements start 32 bytes into the array object, so the third int32 is at 32 + 2 * 4 = 40.
    // Reading it through a raw pointer pins the layout itself, which the index operator would
    // hide.
    EXPECT_EQ(*reinterpret_cast<int32_t*>(reinterpret_cast<char*>(numbers.Get()) + 32 + 2 * 4), 7);
    EXPECT_EQ(numbers->GetElementClass(), ClassOf<int32_t>());
    // The length is 3, so 3 is the first index out of range, and it throws instead of reading past
    // the elements.
    EXPECT_THROW((*numbers)[3], ManagedException);

    Ref<ArrayBase> references = Animal::StaticClass()->GetArrayClass()->CreateArray(2);
    ASSERT_FALSE(references.IsNull());
    EXPECT_EQ(references->GetElementSize(), sizeof(void*));
    // The cast succeeds only if the run-time path built the very C++ type that Array<Ref<Animal>>
    // names; a generic array of pointers would give null here.
    auto* typed = dynamic_cast<Array<Ref<Animal>>*>(references.Get());
    ASSERT_NE(typed, nullptr) << "arrays made from a class at run time are the typed arrays script code uses";
    EXPECT_TRUE((*typed)[1].IsNull());

    Class* listClass = List<int32_t>::StaticClass();
    EXPECT_STREQ(listClass->GetName(), "List`1");
    EXPECT_EQ(listClass->GetImage(), GetCorlibImage());
    // The fields of the list are taken by position: index 1 is the items array and index 2 the
    // count. Reordering the registration of List breaks the raw reads below.
    const Field* items = listClass->GetFields()[1];
    EXPECT_EQ(items->type->code, TypeCode::SzArray);
    EXPECT_EQ(listClass->GetFields()[2]->offset, items->offset + sizeof(void*)) << "the count follows the items";

    // The list gets 0, 10, 20, 30, 40 and loses the first item. That leaves a count of 4, 10 at
    // the front of the items array and 40 at index 3.
    Ref<List<int32_t>> list = New<List<int32_t>>();
    for (int32_t i = 0; i < 5; ++i) list->Add(i * 10);
    list->RemoveAt(0);
    // Recorded offsets count from the start of the object, header included, so they are added to
    // the object pointer as they are.
    auto* base = reinterpret_cast<char*>(list.Get());
    EXPECT_EQ(*reinterpret_cast<int32_t*>(base + listClass->GetFields()[2]->offset), 4);
    auto* itemsArray = *reinterpret_cast<Array<int32_t>**>(base + items->offset);
    EXPECT_EQ((*itemsArray)[0], 10);
    EXPECT_EQ(list->IndexOf(40), 3);
}

TEST_F(MetadataTest, AFreedArrayOfReferencesReleasesItsElements) {
    // Other tests may leave nodes alive, so the checks use the difference from this value.
    const int before = Node::s_Live;
    Ref<Node> shared = New<Node>();
    {
        Ref<Array<Ref<Node>>> typed = Array<Ref<Node>>::New(3);
        (*typed)[0] = New<Node>();
        (*typed)[2] = shared;
        // The second array is made through metadata, so that both ways of creating an array are
        // shown to release their elements.
        Ref<ArrayBase> madeAtRunTime = Node::StaticClass()->GetArrayClass()->CreateArray(2);
        auto* untyped = dynamic_cast<Array<Ref<Node>>*>(madeAtRunTime.Get());
        ASSERT_NE(untyped, nullptr);
        (*untyped)[1] = New<Node>();
        (*untyped)[0] = shared;
        // Three nodes are alive: shared and one new node in each array. The count of 3 on shared
        // comes from the local reference, typed[2] and untyped[0].
        EXPECT_EQ(Node::s_Live, before + 3);
        EXPECT_EQ(shared->GetRefCount(), 3u);
        Ref<Array<Vector2>> values = Array<Vector2>::New(2);  // no references: nothing to release
        (*values)[1].x = 1.0f;
    }
    EXPECT_EQ(Node::s_Live, before + 1) << "each element's object went with its array";
    EXPECT_EQ(shared->GetRefCount(), 1u) << "an object that is held elsewhere only lost the arrays' references";
}

TEST_F(MetadataTest, BoxingKeepsTheValueClass) {
    Ref<Object> boxed = Box(Vector2{1.5f, 2.5f});
    EXPECT_EQ(boxed->GetClass(), Vector2::StaticClass());
    EXPECT_EQ(Unbox<Vector2>(boxed.Get()).y, 2.5f);
    // Class::Unbox gives a plain pointer to the value inside the box and the caller picks the type
    // by a cast; the typed Unbox<T> compares classes and throws on a mismatch, as the next line
    // shows.
    EXPECT_EQ(static_cast<Vector2*>(Class::Unbox(boxed.Get()))->x, 1.5f);
    EXPECT_THROW(Unbox<int32_t>(boxed.Get()), ManagedException);
    const int32_t answer = 42;
    // Boxing through a Class takes only the address of the value, for callers that know the type
    // at run time alone.
    Ref<Object> fromClass = ClassOf<int32_t>()->Box(&answer);
    EXPECT_EQ(Unbox<int32_t>(fromClass.Get()), 42);
}

TEST_F(MetadataTest, SystemTypeObjectsMapBackToTheirClass) {
    Object* type = Animal::StaticClass()->GetSystemType();
    // Repeated calls return the same object, so type objects can be compared by pointer.
    EXPECT_EQ(type, Animal::StaticClass()->GetSystemType());
    EXPECT_EQ(Class::FromSystemType(type), Animal::StaticClass());
    EXPECT_EQ(Class::FromSystemType(nullptr), nullptr);
}
