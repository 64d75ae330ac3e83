// Curves named "blendShape." + a channel name drive a skinned renderer's weights through the
// binding registered for its class.

#include <gtest/gtest.h>

#include "Runtime/Core/Hash.h"
#include "Runtime/MeshRenderer/BlendshapePropertyBinding.h"
#include "Runtime/MeshRenderer/SkinnedMeshRenderer.h"
#include "Runtime/MeshRenderer/Tests/MeshRendererTestStart.h"
#include "Runtime/MeshRenderer/Tests/SkinnedTestSupport.h"
#include "Runtime/Modules/AnimationBindingRegistry.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace
{
// Channels "smile", "blink", "smile" (the second smile never binds).
Mesh* MakeFaceMesh()
{
    Mesh* mesh = skinnedtests::MakeArmMesh(false);
    BlendShapeData& shapes = mesh->GetBlendShapeDataForEditing();
    for (const char* name : {"smile", "blink", "smile"})
    {
        MeshBlendShapeChannel channel;
        channel.name.Set(name, kMemDefault);
        // A curve carries only the CRC32 of the channel name, so the channel must store the same
        // hash to be found.
        channel.nameHash = CRC32(name);
        shapes.channels.push_back(channel);
    }
    return mesh;
}

// Gives each test a fresh renderer that shows the three-channel face mesh, along with the binding
// looked up in the registry.
class BlendshapePropertyBindingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the registry lookup, which relies on the start-up having registered the
        // binding.
        meshrenderertests::StartOnce();
        binding = GetAnimationBindingRegistry().GetBinding(BlendshapePropertyBinding::kBindingKind);
        // A fatal failure in SetUp skips the test body, so the tests use the pointer without
        // checking it.
        ASSERT_NE(binding, nullptr);
        mesh = MakeFaceMesh();
        made.push_back(mesh->GetInstanceID());
        GameObject& face = made.Make({"Transform", "SkinnedMeshRenderer"});
        renderer = static_cast<SkinnedMeshRenderer*>(face.QueryComponentExactClass(kSkinnedMeshRendererClassID));
        renderer->SetSharedMesh(mesh->GetInstanceID());
    }

    // Declared before the made objects and so destroyed after them: members go in reverse order.
    skinnedtests::ScopedSkinningDevice scoped;
    meshrenderertests::MadeObjects made;
    const IAnimationBinding* binding = nullptr;
    Mesh* mesh = nullptr;
    SkinnedMeshRenderer* renderer = nullptr;
};

TEST_F(BlendshapePropertyBindingTest, IsRegisteredForTheSkinnedRendererClass)
{
    // The kind fills the upper 32 bits and the class ID the lower. The cast has to come before the
    // shift, which would not fit in 32 bits; a kind of 3 and a class of 5 would give 0x300000005.
    const uint64_t key = uint64_t(BlendshapePropertyBinding::kBindingKind) << 32 | kSkinnedMeshRendererClassID;
    const auto& keys = GetAnimationBindingRegistry().GetRegisteredKeys();
    EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end());
}

TEST_F(BlendshapePropertyBindingTest, CurveNamesHashTheChannelName)
{
    GenericBinding generic;
    // The name is valid, so only the object-reference flag can cause the refusal.
    EXPECT_FALSE(binding->AttributeFromText("blendShape.smile", true, generic)) << "object-reference curve";
    EXPECT_FALSE(binding->AttributeFromText("material._Color.r", false, generic));
    ASSERT_TRUE(binding->AttributeFromText("blendShape.smile", false, generic));
    EXPECT_EQ(generic.attribute, CRC32("smile"));
    ASSERT_TRUE(binding->AttributeFromText("blendShape.", false, generic));
    EXPECT_EQ(generic.attribute, 0u) << "the empty name";
}

// Follows a curve all the way: text to hash, hash to channel index, and index to the renderer's
// weight, then back through a read and a serialized path.
TEST_F(BlendshapePropertyBindingTest, BoundCurvesReachTheRendererWeights)
{
    GenericBinding generic;
    BoundGenericValue bound;
    ASSERT_TRUE(binding->AttributeFromText("blendShape.blink", false, generic));
    ASSERT_EQ(binding->Bind(*renderer, generic, bound), 100002);
    EXPECT_EQ(BlendshapePropertyBinding::GetChannelIndex(bound), 1);
    binding->WriteFloat(bound, 40.0f);
    // Checked on the renderer itself as well as through the binding, so a write and a read that
    // agree on a wrong index would still fail.
    EXPECT_EQ(renderer->GetBlendShapeWeight(1), 40.0f);
    EXPECT_EQ(binding->ReadFloat(bound), 40.0f);
    EXPECT_EQ(BlendshapePropertyBinding::CurveAttributeToSerializedPath(bound), "m_BlendShapeWeights.Array.data[1]");

    // Of two equal names the first binds.
    ASSERT_TRUE(binding->AttributeFromText("blendShape.smile", false, generic));
    // Channels 0 and 2 have the same hash, and index 0 is expected.
    ASSERT_EQ(binding->Bind(*renderer, generic, bound), 100002);
    EXPECT_EQ(BlendshapePropertyBinding::GetChannelIndex(bound), 0);

    // A name the mesh lacks, or no mesh at all, cannot be bound.
    ASSERT_TRUE(binding->AttributeFromText("blendShape.frown", false, generic));
    EXPECT_EQ(binding->Bind(*renderer, generic, bound), -1);
    ASSERT_TRUE(binding->AttributeFromText("blendShape.smile", false, generic));
    // The same smile curve bound a moment ago, so the missing mesh alone explains the -1 that
    // follows.
    renderer->SetSharedMesh(0);
    EXPECT_EQ(binding->Bind(*renderer, generic, bound), -1);
}

// The reverse direction, from a serialized path to a curve name; a path that cannot be turned
// gives an empty text, not an error.
TEST_F(BlendshapePropertyBindingTest, PropertyPathsTurnIntoCurveNamesWhileTheChannelExists)
{
    EXPECT_EQ(binding->AttributeTextFromPropertyPath(*renderer, "m_BlendShapeWeights.Array.data[1]"),
              "blendShape.blink");
    // The mesh has channels 0 to 2, so 3 is the first index past the end; the next line tries the
    // other side of the range.
    EXPECT_EQ(binding->AttributeTextFromPropertyPath(*renderer, "m_BlendShapeWeights.Array.data[3]"), "");
    EXPECT_EQ(binding->AttributeTextFromPropertyPath(*renderer, "m_BlendShapeWeights.Array.data[-1]"), "");
    EXPECT_EQ(binding->AttributeTextFromPropertyPath(*renderer, "m_Materials.Array.data[0]"), "");
    // Index 0 would be valid on the face renderer, so this case fails only because the component
    // is a Transform.
    GameObject& plain = made.Make({"Transform"});
    EXPECT_EQ(binding->AttributeTextFromPropertyPath(*plain.QueryTransform(), "m_BlendShapeWeights.Array.data[0]"),
              "");
}
}  // namespace
