/*
 * Checks that object references inside script instances can be replaced by identifier. A functor
 * receives the identifier of a reference and returns the one to use, and the transfer stores the
 * result only when write-back is on. The tests build instances whose references sit in plain
 * fields, arrays, lists and nested classes, run the remap and look at both the instances and what
 * the functor saw.
 */
#include <gtest/gtest.h>

#include <map>

#include "Runtime/Mono/Tests/ScriptFieldTestSupport.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"

using namespace sftest;
using managed::Array;
using managed::List;
using managed::New;
using managed::Ref;

namespace
{
class ScriptFieldRemapTest : public ScriptFieldClassesTest
{
protected:
    // Provides the engine objects whose identifiers are mapped, so that a new identifier leads to
    // a real wrapper.
    EngineObjects m_Objects;
};

// Maps identifiers by a table and records what it saw, with the field flags in force.
class MapFunctor : public GenerateIDFunctor
{
public:
    std::map<int32_t, int32_t> mapping;
    std::vector<std::pair<int32_t, int32_t>> seen;
    int32_t GenerateInstanceID(int32_t instanceID, int32_t fieldFlags) override
    {
        // Recorded before the lookup, so identifiers without a mapping are seen as well.
        seen.emplace_back(instanceID, fieldFlags);
        auto found = mapping.find(instanceID);
        // An identifier that is not in the table comes back unchanged, which leaves other
        // references, null ones included, as they were.
        return found == mapping.end() ? instanceID : found->second;
    }
};

// Runs one remap over the instance's own class. The functor is borrowed, so it must outlive the
// call.
void Remap(managed::Object* instance, MapFunctor& functor, bool writeBack)
{
    RemapPPtrTransfer transfer(0, writeBack);
    transfer.SetGenerateIDFunctor(&functor);
    TransferScriptFieldsRemap(transfer, instance, instance->GetClass(), nullptr);
}

Texture2D* TextureWrapper(int instanceID)
{
    return static_cast<Texture2D*>(EngineObjects::Wrapper(instanceID));
}

TEST_F(ScriptFieldRemapTest, ReplacesEveryReferenceInFieldsArraysListsAndNestedClasses)
{
    int a = m_Objects.Create(kTexture2DClassID);
    int b = m_Objects.Create(kTexture2DClassID);
    Ref<AllArrays> arrays = New<AllArrays>();
    // Only element 0 is set, so the array also covers a null element.
    arrays->m_Textures = Array<Ref<Texture2D>>::New(2);
    (*arrays->m_Textures)[0] = TextureWrapper(a);
    arrays->m_TextureList = New<List<Ref<Texture2D>>>();
    arrays->m_TextureList->Add(TextureWrapper(a));
    arrays->m_NestedList = New<List<Ref<Nested>>>();
    arrays->m_NestedList->Add(New<Nested>());
    (*arrays->m_NestedList)[0]->m_Texture = TextureWrapper(a);
    Ref<AllKinds> kinds = New<AllKinds>();
    kinds->m_Texture = TextureWrapper(a);

    MapFunctor functor;
    functor.mapping[a] = b;
    // One functor serves both instances, so its record covers the references of both.
    Remap(arrays.Get(), functor, true);
    Remap(kinds.Get(), functor, true);

    // Wrappers are compared by address: identifier b must lead to the very wrapper that the test
    // looks up.
    EXPECT_EQ((*arrays->m_Textures)[0].Get(), TextureWrapper(b));
    // The null element has identifier 0, which is not mapped, and so stays null.
    EXPECT_TRUE((*arrays->m_Textures)[1].IsNull());
    EXPECT_EQ((*arrays->m_TextureList)[0].Get(), TextureWrapper(b));
    EXPECT_EQ((*arrays->m_NestedList)[0]->m_Texture.Get(), TextureWrapper(b));
    EXPECT_EQ(kinds->m_Texture.Get(), TextureWrapper(b));
    // Null nested fields got default instances on the way, and their null references were seen as 0.
    ASSERT_FALSE(kinds->m_Nested.IsNull());
    // The mask compares just this flag; other flags may be set too.
    for (const auto& [instanceID, flags] : functor.seen)
        EXPECT_EQ(flags & kScriptFieldMetaFlag, kScriptFieldMetaFlag);
}

TEST_F(ScriptFieldRemapTest, WithoutWriteBackIdentifiersStayAndMissingArraysAreNotStored)
{
    int a = m_Objects.Create(kTexture2DClassID);
    int b = m_Objects.Create(kTexture2DClassID);
    Ref<AllKinds> kinds = New<AllKinds>();
    kinds->m_Texture = TextureWrapper(a);
    Ref<AllArrays> arrays = New<AllArrays>();
    MapFunctor functor;
    functor.mapping[a] = b;
    // The functor would answer b for a, but without write-back the answer must not reach the
    // field.
    Remap(kinds.Get(), functor, false);
    Remap(arrays.Get(), functor, false);
    EXPECT_EQ(kinds->m_Texture.Get(), TextureWrapper(a));
    EXPECT_TRUE(arrays->m_Textures.IsNull());
    EXPECT_TRUE(arrays->m_TextureList.IsNull());

    // The same instance again, now with write-back, so the flag alone accounts for the difference.
    Remap(arrays.Get(), functor, true);
    ASSERT_FALSE(arrays->m_Textures.IsNull());  // a null array becomes an empty one
    EXPECT_EQ(arrays->m_Textures->GetLength(), 0);
    ASSERT_FALSE(arrays->m_TextureList.IsNull());  // a null list becomes a new empty list
    EXPECT_EQ(arrays->m_TextureList->get_Count(), 0);
}

TEST_F(ScriptFieldRemapTest, CallbacksFollowTheWriteBackFlagAndPlainClassesAreUntouched)
{
    std::vector<std::string> calls;
    Ref<CallbackScript> script = New<CallbackScript>();
    script->m_Log = &calls;
    MapFunctor functor;
    Remap(script.Get(), functor, false);
    // The callback before serialization runs in either mode. The one after it runs only with
    // write-back, when fields may have changed.
    EXPECT_EQ(calls, std::vector<std::string>{"before:0"});
    Remap(script.Get(), functor, true);
    // The log keeps growing: one call from the first remap and two from the second.
    EXPECT_EQ(calls, (std::vector<std::string>{"before:0", "before:0", "after:0"}));

    Ref<VersionOne> plain = New<VersionOne>();
    Remap(plain.Get(), functor, true);
    // The functor was also used for the callback script, so neither class handed it a reference.
    EXPECT_TRUE(functor.seen.empty());
    // A remap does not touch strings, so the null name is not replaced by an empty one as a read
    // would do.
    EXPECT_TRUE(plain->m_Name.IsNull());
}
}  // namespace
