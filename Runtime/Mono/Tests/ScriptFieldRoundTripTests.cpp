/*
 * Checks that script fields survive being written to bytes and read back. A test fills a source
 * instance, writes it, reads the bytes into a new instance and compares the two, and it often
 * checks that reading used up exactly the bytes written. That last check catches a reader and a
 * writer that disagree on layout even where the values happen to match. The final two tests go
 * through whole MonoBehaviour and MonoScript objects, where the script's fields follow the
 * object's own data and the command lists are kept in the script's cache.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/Tests/ScriptFieldTestSupport.h"

using namespace sftest;
using managed::Array;
using managed::List;
using managed::New;
using managed::Ref;
using managed::String;

namespace
{
class ScriptFieldRoundTripTest : public ScriptFieldClassesTest
{
protected:
    // References are stored as identifiers, so the objects must live until the data has been read
    // back.
    EngineObjects m_Objects;
};

// Builds a managed array of exactly the given length and fills it by index.
template <class T>
Ref<Array<T>> ArrayOf(std::initializer_list<T> values)
{
    Ref<Array<T>> array = Array<T>::New(static_cast<int32_t>(values.size()));
    int32_t i = 0;
    for (const T& value : values)
        (*array)[i++] = value;
    return array;
}

// Builds a managed list by adding one value at a time. Its items array may be larger than its
// count, so a writer has to go by the count.
template <class T>
Ref<List<T>> ListOf(std::initializer_list<T> values)
{
    Ref<List<T>> list = New<List<T>>();
    for (const T& value : values)
        list->Add(value);
    return list;
}

// MakeCurve(3) has the values 3 at time 0 and 6 at time 1, so different arguments give curves that
// cannot be mistaken for each other.
Ref<CurveWrapper> MakeCurve(float value)
{
    Ref<CurveWrapper> curve = New<CurveWrapper>();
    // A new wrapper already owns its native curve, so m_Ptr can be used at once.
    curve->m_Ptr->AddKey(Keyframe(0.0f, value));
    curve->m_Ptr->AddKey(Keyframe(1.0f, value * 2));
    curve->m_Ptr->SetPostInfinity(kWrapModeValuePingPong);
    return curve;
}

// Sets a colour, the key count and a key time, the three things that ExpectSameGradient compares.
Ref<GradientWrapper> MakeGradient(uint8_t red)
{
    Ref<GradientWrapper> gradient = New<GradientWrapper>();
    gradient->m_Ptr->m_Keys[0] = ColorRGBA32(red, 2, 3, 4);
    gradient->m_Ptr->m_NumColorKeys = 3;
    // Index 2 is the last one within the count of 3.
    gradient->m_Ptr->m_ColorTimes[2] = 40000;
    return gradient;
}

// Four consecutive numbers from base on: MakeOffsets(20) holds 20, 21, 22 and 23, so swapped
// offsets would show.
Ref<RectOffsetWrapper> MakeOffsets(int32_t base)
{
    Ref<RectOffsetWrapper> offsets = New<RectOffsetWrapper>();
    for (int i = 0; i < 4; ++i)
        offsets->m_Ptr[i] = base + i;
    return offsets;
}

void ExpectSameCurve(const CurveWrapper* a, const CurveWrapper* b)
{
    // A failed assertion leaves only this helper and not the calling test, but it keeps the lines
    // below from following a null pointer.
    ASSERT_TRUE(a && b && a->m_Ptr && b->m_Ptr);
    // Equal counts come first, because the loop uses the count of a to index both curves.
    ASSERT_EQ(a->m_Ptr->GetKeyCount(), b->m_Ptr->GetKeyCount());
    for (int i = 0; i < a->m_Ptr->GetKeyCount(); ++i)
        EXPECT_EQ(a->m_Ptr->GetKey(i).value, b->m_Ptr->GetKey(i).value);
    EXPECT_EQ(a->m_Ptr->GetPostInfinity(), b->m_Ptr->GetPostInfinity());
}

void ExpectSameGradient(const GradientWrapper* a, const GradientWrapper* b)
{
    ASSERT_TRUE(a && b && a->m_Ptr && b->m_Ptr);
    EXPECT_EQ(a->m_Ptr->m_Keys[0].r, b->m_Ptr->m_Keys[0].r);
    EXPECT_EQ(a->m_Ptr->m_NumColorKeys, b->m_Ptr->m_NumColorKeys);
    EXPECT_EQ(a->m_Ptr->m_ColorTimes[2], b->m_Ptr->m_ColorTimes[2]);
}

TEST_F(ScriptFieldRoundTripTest, EverySingleFieldKindRoundTrips)
{
    int texture = m_Objects.Create(kTexture2DClassID);
    Ref<AllKinds> source = New<AllKinds>();
    source->m_Bool = true;
    source->m_Byte = 250;
    source->m_SByte = -5;
    source->m_Int = -123456;
    source->m_Float = 1.5f;
    source->m_Double = -2.25;
    // The accented letter takes two bytes in UTF-8, so the text has 5 characters but 6 bytes. A
    // length counted in characters would cut it off.
    source->m_String = String::FromUtf8("héllo");
    source->m_Vector2 = {1, 2};
    source->m_Vector3 = {3, 4, 5};
    source->m_Vector4 = {6, 7, 8, 9};
    source->m_Rect = {10, 11, 12, 13};
    source->m_Quaternion = {0.5f, 0.5f, 0.5f, 0.5f};
    // Sixteen different values make a transposed matrix visible. The stored form goes by rows and
    // memory by columns, so writing and reading have to reorder in opposite ways.
    for (int i = 0; i < 16; ++i)
        source->m_Matrix.m[i] = static_cast<float>(i + 1);
    source->m_Bounds = {{1, 2, 3}, {4, 5, 6}};
    source->m_Color = {0.1f, 0.2f, 0.3f, 0.4f};
    source->m_Color32 = {1, 2, 3, 4};
    source->m_Layers = {0x55};
    source->m_ByteEnum = ByteEnum::B;
    source->m_IntEnum = IntEnum::B;
    source->m_Texture = Ref<Texture2D>(static_cast<Texture2D*>(EngineObjects::Wrapper(texture)));
    source->m_Curve = MakeCurve(3.0f);
    source->m_Gradient = MakeGradient(77);
    source->m_Offsets = MakeOffsets(20);
    source->m_Point = {42, 4.5f};
    source->m_Nested = New<Nested>();
    source->m_Nested->m_Value = 99;
    source->m_Nested->m_Label = String::FromUtf8("inner");
    // The same texture is referenced at two levels, and both references must lead back to one
    // wrapper.
    source->m_Nested->m_Texture = source->m_Texture;

    // One cache serves both the write and the read here, while the later tests call the two
    // helpers without one.
    MonoScriptCache cache(AllKinds::StaticClass());
    std::vector<uint8_t> bytes = WriteFields(source.Get(), &cache);
    Ref<AllKinds> copy = New<AllKinds>();
    EXPECT_EQ(ReadFields(bytes, copy.Get(), &cache), bytes.size());

    EXPECT_EQ(copy->m_Bool, true);
    EXPECT_EQ(copy->m_Byte, 250);
    EXPECT_EQ(copy->m_SByte, -5);
    EXPECT_EQ(copy->m_Int, -123456);
    EXPECT_EQ(copy->m_Float, 1.5f);
    EXPECT_EQ(copy->m_Double, -2.25);
    EXPECT_EQ(copy->m_String->ToUtf8(), "héllo");
    // The bytes are compared directly, which covers every component of the struct at once and
    // allows no rounding.
    EXPECT_EQ(std::memcmp(&copy->m_Vector2, &source->m_Vector2, sizeof(Vector2)), 0);
    EXPECT_EQ(std::memcmp(&copy->m_Vector3, &source->m_Vector3, sizeof(Vector3)), 0);
    EXPECT_EQ(std::memcmp(&copy->m_Vector4, &source->m_Vector4, sizeof(Vector4)), 0);
    EXPECT_EQ(std::memcmp(&copy->m_Rect, &source->m_Rect, sizeof(Rect)), 0);
    EXPECT_EQ(std::memcmp(&copy->m_Quaternion, &source->m_Quaternion, sizeof(Quaternion)), 0);
    EXPECT_EQ(copy->m_Matrix, source->m_Matrix);
    EXPECT_EQ(std::memcmp(&copy->m_Bounds, &source->m_Bounds, sizeof(Bounds)), 0);
    EXPECT_EQ(std::memcmp(&copy->m_Color, &source->m_Color, sizeof(Color)), 0);
    EXPECT_EQ(std::memcmp(&copy->m_Color32, &source->m_Color32, sizeof(Color32)), 0);
    EXPECT_EQ(copy->m_Layers.mask, 0x55);
    EXPECT_EQ(copy->m_ByteEnum, ByteEnum::B);
    EXPECT_EQ(copy->m_IntEnum, IntEnum::B);
    // The address must match: reading finds the existing wrapper through the identifier and makes
    // no second one.
    EXPECT_EQ(copy->m_Texture.Get(), source->m_Texture.Get());
    ExpectSameCurve(copy->m_Curve.Get(), source->m_Curve.Get());
    ExpectSameGradient(copy->m_Gradient.Get(), source->m_Gradient.Get());
    // The next check reads through m_Ptr, so a null wrapper must end the test here.
    ASSERT_NE(copy->m_Offsets.Get(), nullptr);
    EXPECT_EQ(std::vector<int32_t>(copy->m_Offsets->m_Ptr, copy->m_Offsets->m_Ptr + 4), (std::vector<int32_t>{20, 21, 22, 23}));
    EXPECT_EQ(copy->m_Point.px, 42);
    EXPECT_EQ(copy->m_Point.py, 4.5f);
    ASSERT_NE(copy->m_Nested.Get(), nullptr);
    EXPECT_EQ(copy->m_Nested->m_Value, 99);
    EXPECT_EQ(copy->m_Nested->m_Label->ToUtf8(), "inner");
    EXPECT_EQ(copy->m_Nested->m_Texture.Get(), source->m_Texture.Get());
}

TEST_F(ScriptFieldRoundTripTest, ArraysAndListsOfEveryKindRoundTrip)
{
    int texture = m_Objects.Create(kTexture2DClassID);
    int mesh = m_Objects.Create(kMeshClassID);
    Ref<Texture2D> wrapper(static_cast<Texture2D*>(EngineObjects::Wrapper(texture)));
    // Without a real wrapper the reference checks below would compare null with null and prove
    // nothing.
    ASSERT_FALSE(wrapper.IsNull());
    (void)mesh;

    Ref<AllArrays> source = New<AllArrays>();
    // Three flags here and five bytes in the next array do not fill whole groups of four, so the
    // fields after them read correctly only if both sides agree on padding.
    source->m_Bools = ArrayOf<bool>({true, false, true});
    source->m_Bytes = ArrayOf<uint8_t>({1, 2, 3, 4, 5});
    source->m_SBytes = ArrayOf<int8_t>({-1});
    source->m_Shorts = ListOf<int16_t>({-300, 300, 7});
    // The largest unsigned 16-bit value; treated as signed it would come back as -1.
    source->m_UShorts = ListOf<uint16_t>({65535});
    source->m_Chars = ListOf<char16_t>({u'a', u'\u00e9'});
    source->m_Ints = ArrayOf<int32_t>({1, -2, 3});
    source->m_UInts = ListOf<uint32_t>({0xFFFFFFFFu});
    // -2^40 does not fit into 32 bits, so a transfer of half the width would lose it.
    source->m_Longs = ListOf<int64_t>({-(int64_t(1) << 40), 5});
    source->m_ULongs = ListOf<uint64_t>({~uint64_t(0)});
    source->m_Floats = ArrayOf<float>({0.5f, 1.5f});
    source->m_Doubles = ListOf<double>({3.25});
    source->m_Strings = ArrayOf<Ref<String>>({String::FromUtf8("a"), String::FromUtf8("bcdef")});
    source->m_StringList = ListOf<Ref<String>>({String::FromUtf8("list")});
    source->m_Vectors = ArrayOf<Vector3>({{1, 2, 3}, {4, 5, 6}});
    // The elements are multiples of 3, from 0 to 45, and the list adds an all-zero matrix behind
    // it to check the step from one element to the next.
    Matrix4x4 matrix{};
    for (int i = 0; i < 16; ++i)
        matrix.m[i] = static_cast<float>(i * 3);
    source->m_Matrices = ListOf<Matrix4x4>({matrix, Matrix4x4{}});
    source->m_Colors32 = ArrayOf<Color32>({{9, 8, 7, 6}});
    source->m_Enums = ArrayOf<IntEnum>({IntEnum::B, IntEnum::A});
    // The null is last here and first in the list below, so a null element must keep its place at
    // either end.
    source->m_Textures = ArrayOf<Ref<Texture2D>>({wrapper, nullptr});
    source->m_TextureList = ListOf<Ref<Texture2D>>({nullptr, wrapper});
    source->m_Curves = ArrayOf<Ref<CurveWrapper>>({MakeCurve(1.0f), MakeCurve(2.0f)});
    source->m_Gradients = ListOf<Ref<GradientWrapper>>({MakeGradient(5)});
    source->m_OffsetArray = ArrayOf<Ref<RectOffsetWrapper>>({MakeOffsets(100), MakeOffsets(200)});
    source->m_Points = ArrayOf<Point>({{1, 1.5f}, {2, 2.5f}});
    Ref<Nested> first = New<Nested>();
    first->m_Value = 5;
    first->m_Texture = wrapper;
    // The second element keeps its default values, which differ from those of the first.
    source->m_NestedList = ListOf<Ref<Nested>>({first, New<Nested>()});

    std::vector<uint8_t> bytes = WriteFields(source.Get());
    Ref<AllArrays> copy = New<AllArrays>();
    EXPECT_EQ(ReadFields(bytes, copy.Get()), bytes.size());

    // Works for arrays and lists alike, as both have begin and end, and compares contents instead
    // of addresses. The parentheses matter: with braces the result would be a vector of two
    // iterators.
    auto values = [](auto& array) { return std::vector(array->begin(), array->end()); };
    EXPECT_EQ(values(copy->m_Bools), values(source->m_Bools));
    EXPECT_EQ(values(copy->m_Bytes), values(source->m_Bytes));
    EXPECT_EQ(values(copy->m_SBytes), values(source->m_SBytes));
    EXPECT_EQ(values(copy->m_Shorts), values(source->m_Shorts));
    EXPECT_EQ(values(copy->m_UShorts), values(source->m_UShorts));
    EXPECT_EQ(values(copy->m_Chars), values(source->m_Chars));
    EXPECT_EQ(values(copy->m_Ints), values(source->m_Ints));
    EXPECT_EQ(values(copy->m_UInts), values(source->m_UInts));
    EXPECT_EQ(values(copy->m_Longs), values(source->m_Longs));
    EXPECT_EQ(values(copy->m_ULongs), values(source->m_ULongs));
    EXPECT_EQ(values(copy->m_Floats), values(source->m_Floats));
    EXPECT_EQ(values(copy->m_Doubles), values(source->m_Doubles));
    EXPECT_EQ(values(copy->m_Matrices), values(source->m_Matrices));
    EXPECT_EQ(values(copy->m_Enums), values(source->m_Enums));
    // The length is asserted before an element is read, so a short result fails here and not at
    // the index.
    ASSERT_EQ(copy->m_Strings->GetLength(), 2);
    EXPECT_EQ((*copy->m_Strings)[1]->ToUtf8(), "bcdef");
    EXPECT_EQ((*copy->m_StringList)[0]->ToUtf8(), "list");
    ASSERT_EQ(copy->m_Vectors->GetLength(), 2);
    EXPECT_EQ((*copy->m_Vectors)[1].z, 6);
    EXPECT_EQ((*copy->m_Colors32)[0].a, 6);
    EXPECT_EQ((*copy->m_Textures)[0].Get(), wrapper.Get());
    EXPECT_TRUE((*copy->m_Textures)[1].IsNull());
    ASSERT_EQ(copy->m_TextureList->get_Count(), 2);
    EXPECT_EQ((*copy->m_TextureList)[1].Get(), wrapper.Get());
    // The second curve is checked, with the values 2 and 4. It would differ if all elements had
    // been filled from the first.
    ExpectSameCurve((*copy->m_Curves)[1].Get(), (*source->m_Curves)[1].Get());
    ExpectSameGradient((*copy->m_Gradients)[0].Get(), (*source->m_Gradients)[0].Get());
    // Last offset of the second element: 200 + 3.
    EXPECT_EQ((*copy->m_OffsetArray)[1]->m_Ptr[3], 203);
    EXPECT_EQ((*copy->m_Points)[1].px, 2);
    EXPECT_EQ((*copy->m_Points)[1].py, 2.5f);
    ASSERT_EQ(copy->m_NestedList->get_Count(), 2);
    EXPECT_EQ((*copy->m_NestedList)[0]->m_Value, 5);
    EXPECT_EQ((*copy->m_NestedList)[0]->m_Texture.Get(), wrapper.Get());
    EXPECT_EQ((*copy->m_NestedList)[1]->m_Value, 11);  // written from a default-constructed element
}

TEST_F(ScriptFieldRoundTripTest, StructsNestedInStructsRoundTripAloneAndInArrays)
{
    Ref<Segments> source = New<Segments>();
    source->m_Before = 3;
    // The flag sits between two structs of the same type, so mixing up from and to or misplacing
    // the flag changes a checked value.
    source->m_Segment = {{1, 1.5f}, 9, {2, 2.5f}};
    // With two elements, a wrong element size would show up in the second one.
    source->m_Segments = ArrayOf<Segment>({{{3, 3.5f}, 1, {4, 4.5f}}, {{5, 5.5f}, 0, {6, 6.5f}}});
    // A segment takes 8 + 4 + 8 = 20 bytes. With m_Before, one segment, the array's count and two
    // more segments the total is 4 + 20 + 4 + 40 = 68.
    std::vector<uint8_t> bytes = WriteFields(source.Get());
    // m_Before, then from (int, float), flag padded to 4, to (int, float), then the array.
    EXPECT_EQ(bytes.size(), 4u + 8 + 4 + 8 + 4 + 2 * 20);

    Ref<Segments> copy = New<Segments>();
    EXPECT_EQ(ReadFields(bytes, copy.Get()), bytes.size());
    EXPECT_EQ(copy->m_Before, 3);
    EXPECT_EQ(copy->m_Segment.from.py, 1.5f);
    EXPECT_EQ(copy->m_Segment.flag, 9);
    EXPECT_EQ(copy->m_Segment.to.px, 2);
    ASSERT_EQ(copy->m_Segments->GetLength(), 2);
    EXPECT_EQ((*copy->m_Segments)[1].from.px, 5);
    EXPECT_EQ((*copy->m_Segments)[1].to.py, 6.5f);
    EXPECT_EQ((*copy->m_Segments)[0].flag, 1);
}

// Null strings, wrappers, arrays and lists have no stored form of their own, so they come back as
// empty or default objects. An object reference is different and stays null.
TEST_F(ScriptFieldRoundTripTest, NullValuesWriteDefaultsAndReadBackNonNull)
{
    Ref<AllKinds> source = New<AllKinds>();
    // Writing is not free of side effects on the source, as the next checks show.
    std::vector<uint8_t> bytes = WriteFields(source.Get());
    // Writing only creates a null class-typed nested instance; wrapped values stay null.
    EXPECT_FALSE(source->m_Nested.IsNull());
    EXPECT_TRUE(source->m_Curve.IsNull());
    EXPECT_TRUE(source->m_String.IsNull());

    Ref<AllKinds> copy = New<AllKinds>();
    ReadFields(bytes, copy.Get());
    ASSERT_FALSE(copy->m_String.IsNull());
    EXPECT_EQ(copy->m_String->get_Length(), 0);
    ASSERT_FALSE(copy->m_Offsets.IsNull());
    // A null wrapped field is written with the values of a new default wrapper.
    EXPECT_EQ(std::vector<int32_t>(copy->m_Offsets->m_Ptr, copy->m_Offsets->m_Ptr + 4), (std::vector<int32_t>{1, 2, 3, 4}));
    ASSERT_FALSE(copy->m_Curve.IsNull());
    EXPECT_EQ(copy->m_Curve->m_Ptr->GetKeyCount(), 0);
    // Nothing is created for a null reference, since it has to name an existing object.
    EXPECT_TRUE(copy->m_Texture.IsNull());

    Ref<AllArrays> arrays = New<AllArrays>();
    Ref<AllArrays> arraysCopy = New<AllArrays>();
    // The source arrays are all null, so the data holds empty collections only.
    ReadFields(WriteFields(arrays.Get()), arraysCopy.Get());
    EXPECT_TRUE(arrays->m_Ints.IsNull());  // a null array stays null on write
    ASSERT_FALSE(arraysCopy->m_Ints.IsNull());
    EXPECT_EQ(arraysCopy->m_Ints->GetLength(), 0);
    ASSERT_FALSE(arraysCopy->m_Longs.IsNull());
    EXPECT_EQ(arraysCopy->m_Longs->get_Count(), 0);
}

TEST_F(ScriptFieldRoundTripTest, MonoBehaviourTransfersItsOwnFieldsThenTheScriptFields)
{
    // The object is built in place in memory from the engine's allocator, so it must be given back
    // with DeleteObjectMemory and not with a plain delete.
    void* memory = AllocateObjectMemory(sizeof(MonoBehaviour), alignof(MonoBehaviour), kMemBaseObject);
    auto* behaviour = new (memory) MonoBehaviour(kMemBaseObject);
    Ref<VersionOne> instance = New<VersionOne>();
    instance->m_Kept = 17;
    behaviour->SetScriptClass(VersionOne::StaticClass(), instance.Get());
    behaviour->SetName("Named");
    // The behaviour must use the instance passed in and not one of its own, or the changes made
    // through instance below would not reach it.
    ASSERT_EQ(behaviour->GetInstance(), instance.Get());

    std::vector<uint8_t> bytes = WriteObject(*behaviour);
    // Both values are overwritten after the write, so the old ones can come back only from the
    // data.
    instance->m_Kept = 0;
    behaviour->SetName("");
    {
        // Declared before the transfer that reads from it, so it is destroyed after it.
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().Init(source, 0, bytes.size());
        behaviour->TransferRead(transfer);
        // The reader must end exactly behind the last byte, so the object's own fields and the
        // script's fields together account for all the data.
        EXPECT_EQ(transfer.GetCachedReader().End(), bytes.size());
    }
    EXPECT_STREQ(behaviour->GetName(), "Named");
    EXPECT_EQ(instance->m_Kept, 17);
    DeleteObjectMemory(behaviour);
}

TEST_F(ScriptFieldRoundTripTest, BehavioursOfAScriptShareTheCommandsPublishedInItsCache)
{
    void* scriptMemory = AllocateObjectMemory(sizeof(MonoScript), alignof(MonoScript), kMemBaseObject);
    auto* script = new (scriptMemory) MonoScript(kMemBaseObject);
    // The script gets an instance ID and is later removed with DeleteObject. The behaviour gets
    // none and goes through DeleteObjectMemory.
    Object::AllocateInstanceID(script);
    script->InitFromClass(VersionOne::StaticClass());
    script->Rebuild(VersionOne::StaticClass());
    // From here on the manager can look the script up by its class.
    EXPECT_EQ(GetMonoManager().FindScriptByClass(VersionOne::StaticClass()), script);

    void* memory = AllocateObjectMemory(sizeof(MonoBehaviour), alignof(MonoBehaviour), kMemBaseObject);
    auto* behaviour = new (memory) MonoBehaviour(kMemBaseObject);
    // Setting the script also creates the managed instance, which the next line relies on.
    behaviour->SetScript(script);
    ASSERT_NE(behaviour->GetInstance(), nullptr);
    // Creating the instance builds no commands; the slot stays empty until the first transfer.
    EXPECT_EQ(script->GetScriptCache()->GetCommandTableSlot().load(), nullptr);
    // The returned bytes are not needed. The write is done for its effect on the script's cache.
    WriteObject(*behaviour);
    EXPECT_NE(script->GetScriptCache()->GetCommandTableSlot().load(), nullptr);

    // The behaviour goes first, while the script and the cache it uses still exist.
    DeleteObjectMemory(behaviour);
    DeleteObject(script);
    // Deleting the script also takes it out of the manager's lookup, so no pointer to the dead
    // object can be found.
    EXPECT_EQ(GetMonoManager().FindScriptByClass(VersionOne::StaticClass()), nullptr);
}
}  // namespace
