// Curve bindings, blending edge cases, clip changes under playing states, culling, the manager and
// the network state provider.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationStateNetworkProvider.h"
#include "Runtime/Animation/Tests/AnimationTestEnvironment.h"
#include "Runtime/Core/Hash.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/MeshRenderer/MeshRenderer.h"
#include "Runtime/MeshRenderer/SkinnedMeshRenderer.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/SpriteRenderer/SpriteRenderer.h"
#include "Runtime/Textures/Sprite.h"
#include "TestSupport/Log/LogMessageCapture.h"

using namespace animationtests;

namespace bindingtests
{
// Two keys of equal value at 0 and 1 second make the sampled value independent of the time chosen
// between them. Tests that need a changing value keep the path, class and attribute set here and
// replace the curve afterwards.
FloatCurve ConstantFloat(const char* path, int classID, const char* attribute, float value)
{
    FloatCurve record;
    record.path = path;
    record.classID = classID;
    record.attribute = attribute;
    record.curve = LinearFloatCurve(0.0f, value, 1.0f, value);
    return record;
}

// The x position runs from 0 to the distance in one second, so a sample at time t expects distance
// * t: a distance of 2 sampled at 0.5 gives 1. An empty path moves the root object itself.
Vector3Curve Moving(const char* path, float distance)
{
    Vector3Curve record;
    record.path = path;
    record.curve = LinearVectorCurve(0.0f, Vector3f(0, 0, 0), 1.0f, Vector3f(distance, 0, 0));
    return record;
}

// Builds clips from hand-made curve records, attaches them to the fixture's one animation
// component and samples them at chosen times. Tests then read the result from the bound objects,
// so they check binding and blending together.
class BindingTest : public AnimationTest
{
protected:
    AnimationClip& ClipWith(const std::string& name, std::vector<FloatCurve> floats, std::vector<Vector3Curve> positions)
    {
        AnimationClip& clip = NewClip(name);
        clip.GetFloatCurves() = std::move(floats);
        clip.GetPositionCurves() = std::move(positions);
        // The curve lists were replaced through their mutable getters, so the clip is told of the
        // change before a state is made from it.
        clip.NotifyChanged();
        Attach(clip);
        return clip;
    }
    // Sets the time by hand and applies it at once, so the expected pose follows from the curve
    // alone and not from a clock or a manager update. The clip must already be attached, since the
    // state is dereferenced without a check.
    void PlayAndSample(const std::string& name, float time)
    {
        Anim().Play(name, kPlaySameLayer);
        Anim().GetState(name)->SetTime(time);
        Anim().Sample();
    }
    GameObject& Arm() { return *Find("Arm").GetGameObjectPtr(); }
    // The class ID has to name the class T, because the cast at the end is unchecked. A component
    // that could not be added fails the expectation but is still returned as null, which is why
    // callers assert on the result before using it.
    template <class T>
    T* AddToArm(int classID)
    {
        std::string error;
        Component* component = AddComponent(Arm(), classID, nullptr, &error);
        EXPECT_NE(component, nullptr) << error;
        return static_cast<T*>(component);
    }
    // An object destroyed with the fixture's clips.
    template <class T>
    T& NewAsset()
    {
        T* object = NewObject<T>();
        // Recording the ID here hands the object to the fixture's cleanup, so a test must not
        // destroy it as well.
        m_ClipIDs.push_back(object->GetInstanceID());
        return *object;
    }
};

// Each pair is a key time and the instance ID the curve refers to from that time on. The pairs are
// stored in the order given, so callers list them by rising time.
PPtrCurve ReferenceKeys(const char* path, int classID, const char* attribute,
                        std::vector<std::pair<float, int>> keys)
{
    PPtrCurve record;
    record.path = path;
    record.classID = classID;
    record.attribute = attribute;
    for (const auto& [time, instanceID] : keys)
    {
        PPtrKeyframe key;
        key.time = time;
        key.value = PPtr<Object>(instanceID);
        record.curve.push_back(key);
    }
    return record;
}
}  // namespace bindingtests

using namespace bindingtests;

// The two values lie on either side of a strict greater-than comparison. The hiding clip runs
// first, so the arm is already inactive when 0.0011 has to switch it on again; in the other order
// the second check could pass without a write.
TEST_F(BindingTest, TheActiveFlagIsTrueAboveAThousandth)
{
    ClipWith("hide", {ConstantFloat("Arm", kGameObjectClassID, "m_IsActive", 0.001f)}, {});
    ClipWith("show", {ConstantFloat("Arm", kGameObjectClassID, "m_IsActive", 0.0011f)}, {});
    PlayAndSample("hide", 0.5f);
    EXPECT_FALSE(Arm().IsActive()) << "exactly 0.001 is false";
    PlayAndSample("show", 0.5f);
    EXPECT_TRUE(Arm().IsActive());
}

TEST_F(BindingTest, ACurveWhosePathNamesNothingStaysUnboundAndTheOthersBind)
{
    // Both lost curves would leave a trace if they landed on the arm: the first would deactivate
    // it, the second would move it by 5 * 0.5 = 2.5 in place of the expected 2 * 0.5 = 1.
    ClipWith("mixed", {ConstantFloat("Nobody/Here", kGameObjectClassID, "m_IsActive", 0.0f)},
             {Moving("Arm", 2.0f), Moving("Ghost", 5.0f)});
    PlayAndSample("mixed", 0.5f);
    EXPECT_NEAR(Find("Arm").GetLocalPosition().x, 1.0f, 1e-5f);
    EXPECT_TRUE(Arm().IsActive());
}

// The first sample binds both curves, so the hand is destroyed while a binding to it exists. At
// 0.25 the arm stood at 0.5; finding it at 1 after the second sample shows that its curve was
// applied again and not merely left alone.
TEST_F(BindingTest, ADestroyedBoundObjectMakesTheNextSampleRebindEverything)
{
    ClipWith("both", {}, {Moving("Arm", 2.0f), Moving("Arm/Hand", 4.0f)});
    PlayAndSample("both", 0.25f);
    EXPECT_NEAR(Find("Arm/Hand").GetLocalPosition().x, 1.0f, 1e-5f);
    DestroyGameObjectHierarchy(*Find("Arm/Hand").GetGameObjectPtr());
    Anim().GetState("both")->SetTime(0.5f);
    Anim().Sample();
    EXPECT_NEAR(Find("Arm").GetLocalPosition().x, 1.0f, 1e-5f) << "the curves still bound animate";
}

// A quaternion and its negation describe the same rotation, but their plain weighted sum is zero:
// equal parts of (0, 0.6, 0, 0.8) and (0, -0.6, 0, -0.8) cancel. The blend has to bring them to
// one sign first.
TEST_F(BindingTest, OppositeSignQuaternionsOfOneRotationBlendToThatRotation)
{
    const Quaternionf turned(0.0f, 0.6f, 0.0f, 0.8f);
    for (const char* name : {"plus", "minus"})
    {
        AnimationClip& clip = NewClip(name);
        const float sign = std::string(name) == "plus" ? 1.0f : -1.0f;
        QuaternionCurve record;
        record.path = "Arm";
        const Quaternionf q(sign * turned.x, sign * turned.y, sign * turned.z, sign * turned.w);
        // Equal keys at both ends hold the rotation still, so the states need no sample time.
        record.curve.AddKey(AnimationCurveQuat::KeyframeType(0.0f, q));
        record.curve.AddKey(AnimationCurveQuat::KeyframeType(1.0f, q));
        clip.GetRotationCurves().push_back(record);
        clip.NotifyChanged();
        Attach(clip);
    }
    for (const char* name : {"plus", "minus"})
    {
        Anim().GetState(name)->SetEnabled(true);
        Anim().GetState(name)->SetWeight(1.0f);
    }
    Anim().Sample();
    const Quaternionf q = Find("Arm").GetLocalRotation();
    // Either sign of the result is the right rotation, so the components are compared by
    // magnitude.
    EXPECT_NEAR(std::fabs(q.y), 0.6f, 1e-5f);
    EXPECT_NEAR(std::fabs(q.w), 0.8f, 1e-5f);
}

// The counts 32 and 33 lie on either side of the switch between the two blending paths. With
// distances 1 to n sampled at half a second the mean is (n + 1) / 4, which is 8.25 for 32 states
// and 8.5 for 33.
TEST_F(BindingTest, ThirtyThreeBlendingStatesTakeThePerTargetPathWithTheSameResult)
{
    // Equal weights on one layer: the result is the mean, whichever path blends.
    for (int states : {32, 33})
    {
        // The fixture is rebuilt for each count, so the second pass starts without the states and
        // clips of the first.
        TearDown();
        SetUp();
        float sum = 0.0f;
        for (int i = 0; i < states; ++i)
        {
            const float distance = static_cast<float>(i + 1);
            // Half the distance is where this state's curve stands at the common sample time of
            // 0.5.
            sum += distance * 0.5f;
            ClipWith("s" + std::to_string(100 + i), {}, {Moving("", distance)});
        }
        for (int i = 0; i < states; ++i)
        {
            AnimationState& state = *Anim().GetState("s" + std::to_string(100 + i));
            state.SetEnabled(true);
            state.SetWeight(1.0f);
            state.SetTime(0.5f);
        }
        Anim().Sample();
        // The tolerance is wider than in the single-clip tests because rounding adds up over more
        // than thirty weighted terms.
        EXPECT_NEAR(Root().GetLocalPosition().x, sum / static_cast<float>(states), 1e-4f) << states;
    }
}

// The two clips drive different objects, so the loss of one can be told apart from the other. The
// first sample comes before the destruction, so bindings to the dying clip's curve exist by then.
TEST_F(BindingTest, ADestroyedClipLeavesItsStatesWithoutAClipAndTheyRebindWithoutIt)
{
    AnimationClip& going = ClipWith("going", {}, {Moving("Arm", 2.0f)});
    ClipWith("staying", {}, {Moving("Arm/Hand", 4.0f)});
    for (const char* name : {"going", "staying"})
    {
        Anim().GetState(name)->SetEnabled(true);
        Anim().GetState(name)->SetWeight(1.0f);
        Anim().GetState(name)->SetTime(0.5f);
    }
    Anim().Sample();
    DestroySingleObject(&going);
    EXPECT_EQ(Anim().GetState("going")->GetClip(), nullptr);
    // Neither clip yields 7 at the times used, so a leftover binding that still wrote the arm
    // would show in the exact comparison below.
    Find("Arm").SetLocalPosition(Vector3f(7, 0, 0));
    // Moving from 0.5 to 0.25 takes the hand from 2 to 1, which proves that the remaining clip was
    // sampled again after the rebind.
    Anim().GetState("staying")->SetTime(0.25f);
    Anim().Sample();
    EXPECT_EQ(Find("Arm").GetLocalPosition().x, 7.0f) << "nothing animates the arm any more";
    EXPECT_NEAR(Find("Arm/Hand").GetLocalPosition().x, 1.0f, 1e-5f);

    // A modified clip refreshes the range of the states that play it.
    AnimationClip& staying = *Anim().GetState("staying")->GetClip();
    // The curves end at 1 second, so an event at 3 seconds can show up in the state's end only if
    // the state follows the clip's change.
    AnimationEvent late;
    late.time = 3.0f;
    staying.AddEvent(late);
    EXPECT_EQ(Anim().GetState("staying")->GetClipEnd(), 3.0f);
    EXPECT_TRUE(Anim().GetState("staying")->HasFlag(AnimationState::kHasEvents));
}

// At 60 frames a second, frames 0 to 30 cover 0 to 0.5 seconds. The three source curves cover a
// cut in mid-segment, a curve that starts inside the range, and a curve with a single key.
TEST_F(BindingTest, AddClipCopiesAFrameRangeWithTheLoopFrame)
{
    AnimationClip& source = NewClip("source");
    source.SetSampleRate(60.0f);
    source.GetPositionCurves().push_back(Moving("", 2.0f));
    Vector3Curve late;
    late.path = "Arm";
    late.curve = LinearVectorCurve(0.25f, Vector3f(1, 0, 0), 1.0f, Vector3f(4, 0, 0));
    source.GetPositionCurves().push_back(late);
    Vector3Curve single;
    single.path = "Arm/Hand";
    single.curve.AddKey(AnimationCurveVec3::KeyframeType(0.0f, Vector3f(1, 1, 1)));
    source.GetPositionCurves().push_back(single);
    source.NotifyChanged();
    // The last argument asks for the loop frame, one more key a frame after the end of the range.
    Anim().AddClip(source, "part", 0, 30, true);
    // The new clip's state is looked up by name next, so the states are brought up to date first.
    Anim().EnsureStates();
    AnimationState* state = Anim().GetState("part");
    ASSERT_NE(state, nullptr);
    AnimationClip& part = *state->GetClip();
    ASSERT_NE(&part, &source);
    ASSERT_EQ(part.GetPositionCurves().size(), 2u) << "a curve of one key is left out";
    const AnimationCurveVec3& root = part.GetPositionCurves()[0].curve;
    // The three keys are the start, the cut at 0.5 and the loop frame. The source runs from 0 to 2
    // in one second, so the cut reads 1, and the loop frame goes back to 0 so that the part closes
    // on its first pose.
    ASSERT_EQ(root.GetKeyCount(), 3);
    EXPECT_FLOAT_EQ(root.GetKey(1).time, 0.5f);
    EXPECT_NEAR(root.GetKey(1).value.x, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(root.GetKey(2).time, 0.5f + 1.0f / 60.0f) << "the loop frame";
    EXPECT_EQ(root.GetKey(2).value.x, 0.0f) << "holds the first key's value";
    EXPECT_FLOAT_EQ(part.GetPositionCurves()[1].curve.GetKey(0).time, 0.25f) << "starts at the first key's offset";

    // The whole clip under its own name adds the clip itself.
    Anim().AddClip(source, "source", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), false);
    // Comparing addresses is what tells the clip itself from a copy with equal curves; the part
    // above had to be a different object.
    EXPECT_EQ(Anim().GetState("source")->GetClip(), &source);
}

// The fixture's objects carry no renderer, so renderer culling has nothing that could make the
// component visible. The clip is played once: changing the culling type has to join the manager
// without a second Play.
TEST_F(BindingTest, WithRendererCullingAndNoRendererTheComponentNeverJoinsTheManager)
{
    ClipWith("walk", {}, {Moving("", 1.0f)});
    Anim().SetCullingType(Animation::kCullBasedOnRenderers);
    Anim().Play("walk", kPlaySameLayer);
    EXPECT_FALSE(Anim().GetManagerNode().IsInList());
    Anim().SetCullingType(Animation::kCullAlwaysAnimate);
    EXPECT_TRUE(Anim().GetManagerNode().IsInList());
}

TEST_F(BindingTest, TheManagerAdvancesPhysicsComponentsInFixedStepsOnlyAndSkipsOnesThatLeft)
{
    ClipWith("walk", {}, {Moving("", 1.0f)});
    Anim().Play("walk", kPlaySameLayer);
    AnimationManager& manager = *GetAnimationManager();
    manager.Update(0.25, false);
    EXPECT_NEAR(Root().GetLocalPosition().x, 0.25f, 1e-5f);
    Anim().SetAnimatePhysics(true);
    // Same time as the fixed pass that follows, so the position can differ between the two only
    // because of the flag.
    manager.Update(0.5, false);
    EXPECT_NEAR(Root().GetLocalPosition().x, 0.25f, 1e-5f) << "not in the frame pass";
    manager.Update(0.5, true);
    EXPECT_NEAR(Root().GetLocalPosition().x, 0.5f, 1e-5f);
    manager.Update(0.75, true);
    EXPECT_NEAR(Root().GetLocalPosition().x, 0.75f, 1e-5f) << "every fixed step";
    Anim().SetEnabled(false);
    // The clip would stand at 0.9 by now; staying at 0.75 shows that the component was passed
    // over.
    manager.Update(0.9, true);
    EXPECT_NEAR(Root().GetLocalPosition().x, 0.75f, 1e-5f) << "a disabled component is not updated";
}

// One clip plays and the other stays idle, so the records read must tell the states apart. The
// idle one is then changed through its record and checked on the component.
TEST_F(BindingTest, TheNetworkProviderReadsAndWritesEnabledWeightAndTime)
{
    ClipWith("a", {}, {Moving("", 1.0f)});
    ClipWith("b", {}, {Moving("", 2.0f)});
    AnimationStateNetworkProvider provider;
    ASSERT_EQ(provider.GetStateCount(Anim()), 2) << "builds the states first";
    Anim().Play("b", kPlaySameLayer);
    UpdateAt(0.5);
    // Records follow the component's state order (sorted by the sample: "b" before "a").
    const int a = Anim().GetStateAtIndex(0)->GetName() == "a" ? 0 : 1, b = 1 - a;
    // The array has to hold as many records as the count passed along with it, which matches the
    // two states asserted above.
    AnimationStateRecord records[2];
    provider.ReadStates(Anim(), records, 2);
    EXPECT_EQ(records[a].enabled, 0);
    EXPECT_EQ(records[b].enabled, 1);
    EXPECT_EQ(records[b].weight, 1.0f);
    EXPECT_FLOAT_EQ(records[b].time, 0.5f);
    // Weight and time get different values, so a mix-up of the two would fail. The empty braces
    // zero the member between the enabled flag and the weight.
    records[a] = {1, {}, 0.75f, 0.25f};
    // Both records go back, the one for "b" just as it was read.
    provider.WriteStates(Anim(), records, 2);
    EXPECT_TRUE(Anim().GetState("a")->IsEnabled());
    EXPECT_EQ(Anim().GetState("a")->GetWeight(), 0.75f);
    EXPECT_FLOAT_EQ(static_cast<float>(Anim().GetState("a")->GetTime()), 0.25f);
}

// The channel order matters: "smile" is channel 0 and "blink" channel 1, so a curve that ignored
// its name and took the first channel would be caught.
TEST_F(BindingTest, BlendShapeCurvesDriveTheChannelOfThatNameAndUnknownNamesStayUnbound)
{
    Mesh& mesh = NewAsset<Mesh>();
    for (const char* name : {"smile", "blink"})
    {
        MeshBlendShapeChannel channel;
        channel.name.Set(name, kMemDefault);
        // The channels are filled directly, so the hash has to be set along with the name it
        // belongs to.
        channel.nameHash = CRC32(name);
        mesh.GetBlendShapeDataForEditing().channels.push_back(channel);
    }
    auto* renderer = AddToArm<SkinnedMeshRenderer>(kSkinnedMeshRendererClassID);
    ASSERT_NE(renderer, nullptr);
    SkinnedMeshRenderer& face = *renderer;
    face.SetSharedMesh(mesh.GetInstanceID());
    FloatCurve blink = ConstantFloat("Arm", kSkinnedMeshRendererClassID, "blendShape.blink", 0.0f);
    blink.curve = LinearFloatCurve(0.0f, 0.0f, 1.0f, 100.0f);
    // The name "frown" matches no channel and the last curve has nothing after the dot. Their
    // values of 60 and 70 differ from the results expected below, so a wrong match would be
    // visible.
    ClipWith("face",
             {blink, ConstantFloat("Arm", kSkinnedMeshRendererClassID, "blendShape.frown", 60.0f),
              ConstantFloat("Arm", kSkinnedMeshRendererClassID, "blendShape.", 70.0f)},
             {Moving("Arm/Hand", 2.0f)});
    PlayAndSample("face", 0.25f);
    // The weight rises from 0 to 100 in one second, so 0.25 gives 25 and the later sample at 0.75
    // gives 75.
    EXPECT_NEAR(face.GetBlendShapeWeight(1), 25.0f, 1e-4f);
    EXPECT_EQ(face.GetBlendShapeWeight(0), 0.0f) << "no curve names the first channel";
    EXPECT_NEAR(Find("Arm/Hand").GetLocalPosition().x, 0.5f, 1e-5f) << "the other curves still bind";
    Anim().GetState("face")->SetTime(0.75f);
    Anim().Sample();
    EXPECT_NEAR(face.GetBlendShapeWeight(1), 75.0f, 1e-4f);
}

// References cannot be interpolated, so the curve holds each key's sprite until the next key is
// reached.
TEST_F(BindingTest, SpriteCurvesSwitchTheSpriteAtEachKeyAndFloatCurvesNeverWriteIt)
{
    const int first = NewAsset<Sprite>().GetInstanceID();
    const int second = NewAsset<Sprite>().GetInstanceID();
    auto* spriteRenderer = AddToArm<SpriteRenderer>(kSpriteRendererClassID);
    ASSERT_NE(spriteRenderer, nullptr);
    SpriteRenderer& renderer = *spriteRenderer;
    AnimationClip& flip = NewClip("flip");
    flip.GetPPtrCurves() = {ReferenceKeys("Arm", kSpriteRendererClassID, "m_Sprite",
                                          {{0.0f, first}, {0.5f, second}, {1.0f, first}})};
    flip.NotifyChanged();
    Attach(flip);
    ClipWith("number", {ConstantFloat("Arm", kSpriteRendererClassID, "m_Sprite", 7.0f)}, {});
    // The time 0.5 falls exactly on a key and already takes the new sprite, and 0.75 still holds
    // it. The last entry goes back to 0, which shows that sampling backwards works and leaves the
    // first sprite in place for the float check below.
    const std::pair<float, int> expected[] = {{0.25f, first}, {0.5f, second}, {0.75f, second}, {0.0f, first}};
    for (const auto& [time, sprite] : expected)
    {
        PlayAndSample("flip", time);
        EXPECT_EQ(renderer.GetSpriteID(), sprite) << "at " << time;
    }
    PlayAndSample("number", 0.5f);
    EXPECT_EQ(renderer.GetSpriteID(), first) << "a float curve does not write a reference";
}

// Two sprites cannot be mixed, so one state has to win outright.
TEST_F(BindingTest, BlendingSpriteCurvesTakeTheSpriteOfTheHeavierState)
{
    const int first = NewAsset<Sprite>().GetInstanceID();
    const int second = NewAsset<Sprite>().GetInstanceID();
    auto* renderer = AddToArm<SpriteRenderer>(kSpriteRendererClassID);
    ASSERT_NE(renderer, nullptr);
    const std::pair<const char*, int> clips[] = {{"first", first}, {"second", second}};
    for (const auto& [name, sprite] : clips)
    {
        AnimationClip& clip = NewClip(name);
        // A single key at 0 holds its sprite, so the states' times play no part and the weights
        // alone decide.
        clip.GetPPtrCurves() = {ReferenceKeys("Arm", kSpriteRendererClassID, "m_Sprite", {{0.0f, sprite}})};
        clip.NotifyChanged();
        Attach(clip);
    }
    // The heavier state changes between the cases, so a rule that favoured the first or the last
    // state attached would fail one of them. Weights of 0.3 and 0.7 pick the second sprite, 0.7
    // and 0.3 the first.
    const std::pair<float, int> cases[] = {{0.3f, second}, {0.7f, first}};
    for (const auto& [firstWeight, sprite] : cases)
    {
        Anim().GetState("first")->SetEnabled(true);
        Anim().GetState("first")->SetWeight(firstWeight);
        Anim().GetState("second")->SetEnabled(true);
        Anim().GetState("second")->SetWeight(1.0f - firstWeight);
        Anim().Sample();
        EXPECT_EQ(renderer->GetSpriteID(), sprite) << "first at weight " << firstWeight;
    }
}

// The renderer's slots start out with the shared materials. Sampling has to put instances in their
// place before it writes, or the animation would change every other user of those materials.
TEST_F(BindingTest, MaterialCurvesWriteInstancesOfTheRendererMaterialsAndLeaveTheSharedOnes)
{
    auto& shader = NewAsset<Shader>();
    // The colour defaults to white, so an untouched component reads 1 and a stray write of 0
    // stands out.
    shader.SetScript(R"(Shader "Test/Animated" {
        Properties { _Color ("Tint", Color) = (1, 1, 1, 1) _Offset ("Offset", Vector) = (0, 0, 0, 0)
                     _MainTex ("Base", 2D) = "white" {} }
        SubShader { Pass { } }
    })");
    Material* shared[2];
    auto* renderer = AddToArm<MeshRenderer>(kMeshRendererClassID);
    ASSERT_NE(renderer, nullptr);
    // Two slots give the index [1] a target and leave [3] without one.
    renderer->SetMaterialCount(2);
    for (int i = 0; i < 2; ++i)
    {
        shared[i] = Material::CreateMaterial(shader, 0);
        // The materials are created outside NewAsset, so they are added to the fixture's cleanup
        // by hand.
        m_ClipIDs.push_back(shared[i]->GetInstanceID());
        renderer->SetMaterial(shared[i]->GetInstanceID(), i);
    }
    FloatCurve green = ConstantFloat("Arm", kMaterialClassID, "_Color.g", 0.0f);
    green.curve = LinearFloatCurve(0.0f, 0.0f, 1.0f, 1.0f);
    // An attribute without an index goes to the first material, and [1] picks the second. After
    // the property name comes a component letter, or offset or scale and then an axis for a
    // texture. The last two curves are meant to bind nothing.
    ClipWith("tint",
             {green, ConstantFloat("Arm", kMaterialClassID, "[1]._Offset.z", 7.0f),
              ConstantFloat("Arm", kMaterialClassID, "_MainTex.offset.x", 0.5f),
              ConstantFloat("Arm", kMaterialClassID, "_MainTex.scale.y", 3.0f),
              ConstantFloat("Arm", kMaterialClassID, "[3]._Color.r", 0.0f),
              ConstantFloat("Arm", kMaterialClassID, "_Color.red", 0.0f)},
             {});
    PlayAndSample("tint", 0.25f);
    ASSERT_EQ(renderer->GetMaterialCount(), 2) << "a material index past the list adds no slot";
    // The IDs are read from the renderer again because the sample replaced what the slots held.
    Material* first = CastResolvedObject<Material>(ResolveInstanceID(renderer->GetMaterial(0)));
    Material* second = CastResolvedObject<Material>(ResolveInstanceID(renderer->GetMaterial(1)));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, shared[0]) << "the renderer now holds its own instance";
    EXPECT_NE(second, shared[1]);
    const FastPropertyName color = Tintforge::GetPropertyID("_Color");
    const FastPropertyName texture = Tintforge::GetPropertyID("_MainTex");
    const ColorRGBA tint = first->GetColor(color);
    // Green rises from 0 to 1 in one second, so 0.25 is expected here while the shared material
    // keeps its 1.
    EXPECT_NEAR(tint.g, 0.25f, 1e-5f);
    EXPECT_EQ(tint.r, 1.0f) << "a component word other than the single letter r binds nothing";
    EXPECT_EQ(first->GetTextureOffset(texture).x, 0.5f);
    EXPECT_EQ(first->GetTextureScale(texture).y, 3.0f);
    // The vector property is read back through the colour getter, where z is the third component
    // and so appears as b.
    EXPECT_EQ(second->GetColor(Tintforge::GetPropertyID("_Offset")).b, 7.0f);
    EXPECT_EQ(shared[0]->GetColor(color).g, 1.0f) << "the shared material is untouched";
    // Had the index 3 been clamped to the last slot, the second material's red would have become
    // 0.
    EXPECT_EQ(second->GetColor(color).r, 1.0f) << "[3] names no material of two";
}
