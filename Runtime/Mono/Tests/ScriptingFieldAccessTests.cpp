/*
 * Checks how the glue finds a field's memory, makes objects for null fields, and reads and writes
 * arrays and lists through one interface. Each test pairs a ScriptingFieldHolder, meaning data
 * plus class, with a field looked up by name. ScriptingArrayFieldAccess must be initialised with
 * that pair before its element class or array is asked for. Results are compared with the Holder's
 * own C++ members, so both views have to agree on the same memory.
 */
#include <gtest/gtest.h>

#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingFieldAccess.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/Tests/ScriptingGlueTestClasses.h"

using namespace gluetest;

namespace
{
const managed::Field* HolderField(const char* name)
{
    return ScriptingClassGetField(Holder::StaticClass(), name);
}

ScriptingFieldHolder HolderOf(Holder* holder)
{
    ScriptingFieldHolder result;
    result.data = holder;
    result.klass = Holder::StaticClass();
    return result;
}
}  // namespace

TEST(ScriptingFieldAccessTest, FieldAddressesOfObjectsAndEmbeddedValues)
{
    managed::Ref<Holder> holder = managed::New<Holder>();
    EXPECT_EQ(ScriptingFieldAddress(HolderOf(holder.Get()), HolderField("m_Count")), &holder->m_Count);

    // A value embedded elsewhere: its data has no header, so 16 comes off the reported offset.
    ScriptingFieldHolder pair;
    pair.isObject = false;
    pair.data = &holder->m_Pair;
    pair.klass = Pair::StaticClass();
    // With two four-byte members, second is reported at 20, and 20 - 16 = 4 is its place inside
    // the bare Pair.
    EXPECT_EQ(ScriptingFieldAddress(pair, ScriptingClassGetField(Pair::StaticClass(), "second")), &holder->m_Pair.second);
    // A holder without data gives null, not the bare offset turned into an address.
    EXPECT_EQ(ScriptingFieldAddress(ScriptingFieldHolder(), HolderField("m_Count")), nullptr);
}

TEST(ScriptingFieldAccessTest, GetOrCreateFieldObject)
{
    managed::Ref<Holder> holder = managed::New<Holder>();

    // Asking for a store makes no difference when there is no object to store into: the result is
    // empty and nothing is created.
    ScriptingFieldHolder none = GetOrCreateFieldObject(HolderField("m_Part"), ScriptingFieldHolder(), true);
    EXPECT_TRUE(none.isObject);
    EXPECT_EQ(none.data, nullptr);
    EXPECT_EQ(none.klass, nullptr);

    // Null field, no store: a constructed object that the field does not get.
    ScriptingFieldHolder made = GetOrCreateFieldObject(HolderField("m_Part"), HolderOf(holder.Get()), false);
    ASSERT_NE(made.data, nullptr);
    EXPECT_TRUE(made.isObject);
    EXPECT_EQ(made.klass, Part::StaticClass());
    // The member starts at 0 and Construct sets 7, so this value proves that the script
    // constructor ran.
    EXPECT_EQ(static_cast<Part*>(made.data)->m_Size, 7);
    EXPECT_TRUE(holder->m_Part.IsNull());

    // With store the field gets it; asking again gives the same object.
    ScriptingFieldHolder stored = GetOrCreateFieldObject(HolderField("m_Part"), HolderOf(holder.Get()), true);
    EXPECT_EQ(stored.data, holder->m_Part.Get());
    // Drops the result's own reference, so the checks below pass only if the field itself keeps
    // the part alive.
    stored.keepAlive.Reset();
    ASSERT_FALSE(holder->m_Part.IsNull());
    ScriptingFieldHolder again = GetOrCreateFieldObject(HolderField("m_Part"), HolderOf(holder.Get()), true);
    EXPECT_EQ(again.data, holder->m_Part.Get());
}

TEST(ScriptingFieldAccessTest, ArrayFieldReadsAndWritesTheField)
{
    managed::Ref<Holder> holder = managed::New<Holder>();
    ScriptingArrayFieldAccess info;
    ASSERT_TRUE(info.Init(HolderOf(holder.Get()), HolderField("m_Numbers")));
    EXPECT_FALSE(info.IsList());
    EXPECT_EQ(info.GetElementClass(), managed::ClassOf<int32_t>());
    ScriptArrayHolder empty = info.GetArray();
    EXPECT_TRUE(empty.array.IsNull());
    // A null array is told apart from an empty one by its count: -1 here, 0 for the fresh list in
    // the next test.
    EXPECT_EQ(empty.count, -1);

    ScriptArrayHolder written;
    // The arguments are element class, element size in bytes and length: three int32_t of 4 bytes.
    written.array = CreateScriptingArray(info.GetElementClass(), 4, 3);
    written.count = 3;
    info.SetArray(written);
    EXPECT_EQ(holder->m_Numbers.Get(), written.array.Get());
    ScriptArrayHolder read = info.GetArray();
    EXPECT_EQ(read.array.Get(), written.array.Get());
    EXPECT_EQ(read.count, 3);

    ScriptingArrayFieldAccess parts;
    ASSERT_TRUE(parts.Init(HolderOf(holder.Get()), HolderField("m_Parts")));
    EXPECT_EQ(parts.GetElementClass(), Part::StaticClass());
    ScriptingArrayFieldAccess notArray;
    // m_Part is a single object reference, neither array nor list, so Init refuses it.
    EXPECT_FALSE(notArray.Init(HolderOf(holder.Get()), HolderField("m_Part")));
}

TEST(ScriptingFieldAccessTest, ListFieldIsMadeOnDemandAndStoredOnSet)
{
    managed::Ref<Holder> holder = managed::New<Holder>();
    ScriptingArrayFieldAccess info;
    ASSERT_TRUE(info.Init(HolderOf(holder.Get()), HolderField("m_List")));
    EXPECT_TRUE(info.IsList());
    EXPECT_EQ(info.GetElementClass(), managed::ClassOf<int32_t>());
    ScriptArrayHolder fresh = info.GetArray();  // the new list's empty items
    ASSERT_FALSE(fresh.array.IsNull());
    EXPECT_EQ(fresh.count, 0);
    EXPECT_TRUE(holder->m_List.IsNull());  // not stored yet

    ScriptArrayHolder written;
    written.array = CreateScriptingArray(info.GetElementClass(), 4, 4);
    static_cast<managed::Array<int32_t>*>(written.array.Get())->Data()[1] = 11;
    // Only two of the four slots count as used; the other two are spare capacity of the list.
    written.count = 2;
    info.SetArray(written);
    ASSERT_FALSE(holder->m_List.IsNull());
    EXPECT_EQ(holder->m_List->get_Count(), 2);
    EXPECT_EQ(holder->m_List->get_Item(1), 11);
    ScriptArrayHolder read = info.GetArray();
    // The list takes over the very array it was given instead of copying its elements.
    EXPECT_EQ(read.array.Get(), written.array.Get());
    EXPECT_EQ(read.count, 2);

    // An existing list is used in place.
    managed::List<int32_t>* list = holder->m_List.Get();
    ScriptingArrayFieldAccess again;
    ASSERT_TRUE(again.Init(HolderOf(holder.Get()), HolderField("m_List")));
    EXPECT_EQ(again.GetArray().count, 2);
    EXPECT_EQ(holder->m_List.Get(), list);
}

TEST(ScriptingFieldAccessTest, ListCountNeverPassesTheItemsArray)
{
    managed::Ref<Holder> holder = managed::New<Holder>();
    ScriptingArrayFieldAccess info;
    ASSERT_TRUE(info.Init(HolderOf(holder.Get()), HolderField("m_List")));
    ScriptArrayHolder written;
    written.array = CreateScriptingArray(info.GetElementClass(), 4, 2);
    // Claims more elements than the array has: a count of 10 over 2 items must be cut to 2, or the
    // list would read past its storage.
    written.count = 10;
    info.SetArray(written);
    EXPECT_EQ(holder->m_List->get_Count(), 2);

    written.array.Reset();  // a list always keeps an items array
    // With no array the usable length is 0, so the count of 3 drops to 0 as well.
    written.count = 3;
    info.SetArray(written);
    EXPECT_EQ(holder->m_List->get_Count(), 0);
    // Add needs an items array to grow from, so this would fail had the list been left with a null
    // one.
    holder->m_List->Add(5);
    EXPECT_EQ(holder->m_List->get_Item(0), 5);
}

TEST(ScriptingFieldAccessTest, WithoutDataOnlyTheElementClassIsKnown)
{
    ScriptingArrayFieldAccess info;
    // The field alone is enough for Init to succeed, because the element class comes from the
    // declared type.
    ASSERT_TRUE(info.Init(ScriptingFieldHolder(), HolderField("m_List")));
    EXPECT_EQ(info.GetElementClass(), managed::ClassOf<int32_t>());
    EXPECT_EQ(info.GetArray().count, -1);
    info.SetArray(ScriptArrayHolder());  // nothing to write into
}
