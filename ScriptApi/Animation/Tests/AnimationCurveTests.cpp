// Script curves over the engine's curve calls: the builders, key editing and its index errors, the
// wrap modes, and the life of the native curve.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Animation/AnimationInternalCalls.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Curves/AnimationCurve.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/ScriptingCalls/ScriptingGameObjectCreation.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "ScriptApi/Animation/AnimationCurve.h"
#include "ScriptApi/Animation/ScriptApiAnimation.h"
#include "TestSupport/ManagedExceptions.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace animationcurvetest {
// The registration, the assembly loader and the script manager share this name; they have to agree
// for CurveHolder to be found.
inline constexpr const char* kTestScriptAssembly = "AnimationTestScripts.dll";

// A behaviour with a curve among its stored fields.
class CurveHolder : public ZelvoEngine::MonoBehaviour {
    MANAGED_CLASS(CurveHolder, ZelvoEngine::MonoBehaviour)
public:
    // Registered below with MANAGED_FIELD, which makes it one of the stored fields that the
    // transfer test writes and reads back.
    managed::Ref<ZelvoEngine::AnimationCurve> speed;
};
}  // namespace animationcurvetest

MANAGED_REGISTER(animationcurvetest::CurveHolder, animationcurvetest::kTestScriptAssembly, "", "CurveHolder") { MANAGED_FIELD(speed); }

namespace animationcurvetest {
using ZelvoEngine::AnimationCurve;
using ZelvoEngine::Keyframe;
using ZelvoEngine::WrapMode;
using managed::Ref;

// Sets up one scripting engine for all the tests here and supplies helpers to build a curve and
// read its key times.
class AnimationCurveTest : public ::testing::Test {
protected:
    AnimationCurveTest() {
        // The static's initialiser runs for the first test only, since the engine and its script
        // manager are shared by the whole process. Tests therefore can't count on a fresh engine,
        // only on their own objects.
        static bool s_Ready = [] {
            RegisterScriptApiAnimationClasses();
            StartScriptingEngineOnce();
            // Swallows console output, so expected log lines don't clutter the test results.
            SetConsolePrintHook([](int, const char*, va_list) { return 0; });
            // Naming CurveHolder's class before fetching the image makes sure the image contains
            // it when the script manager asks for the assembly.
            SetScriptAssemblyLoader(kTestScriptAssembly, [] {
                CurveHolder::StaticClass();
                return managed::Image::Get(kTestScriptAssembly);
            });
            CreateScriptManager({kEngineAssemblyName, kTestScriptAssembly});
            RegisterScriptingCalls();
            RegisterAnimationCurveCalls();
            return true;
        }();
        (void)s_Ready;
    }

    // Keys go in exactly in the order given, so tests can pass unsorted or duplicate times and see
    // what Create does with them.
    static Ref<AnimationCurve> Curve(std::initializer_list<Keyframe> keys) {
        auto array = managed::Array<Keyframe>::New(static_cast<int32_t>(keys.size()));
        int32_t i = 0;
        for (const Keyframe& key : keys) array->Data()[i++] = key;
        return AnimationCurve::Create(array);
    }

    static std::vector<float> Times(AnimationCurve& curve) {
        std::vector<float> times;
        // Held in a local so that the copied array outlives the loop over it.
        Ref<managed::Array<Keyframe>> keys = curve.get_keys();
        for (const Keyframe& key : *keys) times.push_back(key.time);
        return times;
    }
};

// "<exception class>: <message>", empty when nothing was raised.
template <class Body>
std::string Raised(Body body) {
    // Only managed exceptions become text, such as "IndexOutOfRangeException: MoveKey"; another
    // kind of exception passes through and fails the test.
    try {
        body();
    } catch (const managed::ManagedException& thrown) {
        return thrown.GetException()->GetClass()->GetName() + std::string(": ") + thrown.GetException()->get_Message()->ToUtf8();
    }
    return {};
}

TEST_F(AnimationCurveTest, BuildersMakeTwoKeysAndEvaluateLikeTheEnginesCurve) {
    // The slope is (4 - 0) / (2 - 0) = 2. It belongs on the inner sides only: the first key's
    // outgoing and the last key's incoming slope, with the outer two left at 0. Halfway, at time
    // 1, the value is 2.
    Ref<AnimationCurve> linear = AnimationCurve::LinearCurve(0, 0, 2, 4);
    ASSERT_EQ(linear->get_length(), 2);
    Keyframe first = linear->get_Item(0);
    Keyframe last = linear->get_Item(1);
    EXPECT_EQ((std::vector<float>{first.time, first.value, first.inSlope, first.outSlope}), (std::vector<float>{0, 0, 0, 2}));
    EXPECT_EQ((std::vector<float>{last.time, last.value, last.inSlope, last.outSlope}), (std::vector<float>{2, 4, 2, 0}));
    EXPECT_FLOAT_EQ(linear->Evaluate(1), 2.0f);

    // Here the slope would be (5 - 3) / (1 - 1), a division by zero that would spoil later
    // evaluations.
    Ref<AnimationCurve> same = AnimationCurve::LinearCurve(1, 3, 1, 5);
    EXPECT_EQ(same->get_Item(0).outSlope, 0.0f) << "equal times give slope 0, not infinity";
    EXPECT_TRUE(std::isfinite(same->Evaluate(1.0f)));
    EXPECT_TRUE(std::isfinite(same->Evaluate(0.5f)));

    // With both inner slopes 0, the curve passes through the mean of its end values at half time:
    // (1 + 3) / 2 = 2.
    Ref<AnimationCurve> smooth = AnimationCurve::SmoothStepCurve(0, 1, 1, 3);
    EXPECT_EQ(smooth->get_Item(1).inSlope, 0.0f);
    EXPECT_FLOAT_EQ(smooth->Evaluate(0.5f), 2.0f);

    Keyframe fromTimeAndValue(0.25f, 7.0f);
    EXPECT_EQ(fromTimeAndValue.inSlope, 0.0f);
    EXPECT_EQ(fromTimeAndValue.outSlope, 0.0f);

    // The same keys in the engine's own curve give the same values, before, inside and after.
    std::vector<::Keyframe> keys(3);
    keys[0].time = 0; keys[0].value = 1; keys[0].outSlope = 3;
    keys[1].time = 0.5f; keys[1].value = -2; keys[1].inSlope = 1; keys[1].outSlope = -1;
    keys[2].time = 2; keys[2].value = 4; keys[2].inSlope = 2;
    ::AnimationCurve engine;
    engine.Assign(keys.data(), keys.data() + keys.size());
    // Must mean the same as WrapMode::Loop on the script curve below, or the times after the last
    // key at 2 would differ.
    engine.SetPostInfinity(2);
    Ref<AnimationCurve> script = Curve({{0, 1, 0, 3}, {0.5f, -2, 1, -1}, {2, 4, 2, 0}});
    script->set_postWrapMode(WrapMode::Loop);
    // Compared exactly, not within a tolerance: the script curve is expected to give the engine's
    // own result bit for bit, not a similar one.
    for (float time : {-1.0f, 0.0f, 0.1f, 0.49f, 0.5f, 1.3f, 2.0f, 2.7f, 5.25f})
        EXPECT_EQ(script->Evaluate(time), engine.Evaluate(time)) << time;
}

TEST_F(AnimationCurveTest, KeysAreCopiesInTimeOrder) {
    Ref<AnimationCurve> curve = Curve({{3, 0}, {1, 1}, {2, 2}});
    EXPECT_EQ(Times(*curve), (std::vector<float>{1, 2, 3})) << "set keys are sorted";
    Ref<managed::Array<Keyframe>> keys = curve->get_keys();
    // Changes the returned array only; to change the curve, the keys have to be set again or
    // edited through its methods.
    keys->Data()[0].time = 10;
    EXPECT_EQ(Times(*curve), (std::vector<float>{1, 2, 3})) << "a copy";
    EXPECT_EQ(managed::New<AnimationCurve>()->get_keys()->GetLength(), 0);

    EXPECT_EQ(curve->AddKey(2, 9), -1) << "a key at that time exists";
    EXPECT_EQ(curve->AddKey(Keyframe(2, 9)), -1);
    EXPECT_EQ(curve->get_length(), 3);
    EXPECT_EQ(curve->get_Item(1).value, 2.0f) << "unchanged";
    // Time 1.5 falls between the keys at 1 and 2, so the returned index is 1. Adding 2.5
    // afterwards gives index 3 in 1, 1.5, 2, 2.5, 3.
    EXPECT_EQ(curve->AddKey(Keyframe(1.5f, 9, 4, 5)), 1);
    EXPECT_EQ(curve->get_Item(1).outSlope, 5.0f) << "a whole key keeps its slopes";
    EXPECT_EQ(curve->AddKey(2.5f, 0), 3);

    curve->RemoveKey(0);
    EXPECT_EQ(Times(*curve), (std::vector<float>{1.5f, 2, 2.5f, 3}));
    // A moved key is placed anew by time, so its index can change: 1.5 becomes 2.7 and goes from
    // index 0 to 2. Callers have to go on with the returned index.
    EXPECT_EQ(curve->MoveKey(0, Keyframe(2.7f, 1)), 2);
    EXPECT_EQ(Times(*curve), (std::vector<float>{2, 2.5f, 2.7f, 3}));
    // 2.500006 lies about 0.000006 from the key at 2.5, so the key keeps time 2 and index 0.
    EXPECT_EQ(curve->MoveKey(0, Keyframe(2.500006f, 1)), 0) << "within 0.00001 of another key: the old time stays";
    EXPECT_EQ(Times(*curve), (std::vector<float>{2, 2.5f, 2.7f, 3}));

    // Around the middle key the incoming slope is (2 - 0) / (1 - 0) = 2 and the outgoing one (0 -
    // 2) / (3 - 1) = -1. The weight chooses between them, and the result goes to both sides of the
    // key, which is why outSlope and inSlope are checked in turn.
    Ref<AnimationCurve> tangents = Curve({{0, 0}, {1, 2}, {3, 0}});
    tangents->SmoothTangents(1, 1);
    EXPECT_FLOAT_EQ(tangents->get_Item(1).outSlope, 2.0f) << "weight 1: the incoming slope only";
    tangents->SmoothTangents(1, -1);
    EXPECT_FLOAT_EQ(tangents->get_Item(1).inSlope, -1.0f) << "weight -1: the outgoing slope only";
}

TEST_F(AnimationCurveTest, IndicesOutsideTheKeysRaiseErrorsNamingTheOperation) {
    Ref<AnimationCurve> curve = Curve({{0, 0}, {1, 1}});
    // One below the range, the first index past the two keys, and one far outside.
    for (int32_t index : {-1, 2, 1000000}) {
        EXPECT_EQ(Raised([&] { curve->MoveKey(index, Keyframe(5, 5)); }), "IndexOutOfRangeException: MoveKey") << index;
        EXPECT_EQ(Raised([&] { curve->RemoveKey(index); }), "IndexOutOfRangeException: RemoveKey") << index;
        // The message names the engine's operation, GetKey, and not the script member get_Item.
        EXPECT_EQ(Raised([&] { curve->get_Item(index); }), "IndexOutOfRangeException: GetKey") << index;
        EXPECT_EQ(Raised([&] { curve->SmoothTangents(index, 0); }), "IndexOutOfRangeException: SmoothTangents") << index;
    }
    // The failed moves and removals must leave both keys in place.
    EXPECT_EQ(curve->get_length(), 2);
}

TEST_F(AnimationCurveTest, EveryCallOnACurveWithoutItsNativeCurveRaisesGetRef) {
    // WithoutCurve builds the managed object with no native curve behind it, the state that
    // Cleanup also leaves.
    Ref<AnimationCurve> curve = managed::New<AnimationCurve>(AnimationCurve::WithoutCurve{});
    const std::string getRef = "NullReferenceException: GetRef";
    EXPECT_EQ(Raised([&] { curve->Evaluate(0); }), getRef);
    EXPECT_EQ(Raised([&] { curve->get_keys(); }), getRef);
    // A valid array is passed, so the error can only come from the absent native curve.
    EXPECT_EQ(Raised([&] { curve->set_keys(managed::Array<Keyframe>::New(1)); }), getRef);
    EXPECT_EQ(Raised([&] { curve->AddKey(0, 0); }), getRef);
    EXPECT_EQ(Raised([&] { curve->AddKey(Keyframe(0, 0)); }), getRef);
    EXPECT_EQ(Raised([&] { curve->MoveKey(0, Keyframe(0, 0)); }), getRef);
    EXPECT_EQ(Raised([&] { curve->RemoveKey(0); }), getRef);
    EXPECT_EQ(Raised([&] { curve->get_Item(0); }), getRef);
    EXPECT_EQ(Raised([&] { curve->get_length(); }), getRef);
    EXPECT_EQ(Raised([&] { curve->SmoothTangents(0, 0); }), getRef);
    EXPECT_EQ(Raised([&] { curve->get_preWrapMode(); }), getRef);
    EXPECT_EQ(Raised([&] { curve->set_preWrapMode(WrapMode::Loop); }), getRef);
    EXPECT_EQ(Raised([&] { curve->get_postWrapMode(); }), getRef);
    EXPECT_EQ(Raised([&] { curve->set_postWrapMode(WrapMode::Loop); }), getRef);
    EXPECT_EQ(Raised([&] { curve->Cleanup(); }), "") << "freeing nothing is fine";

    // Cleanup frees once and clears the pointer: again, or the finalizer afterwards, frees nothing.
    Ref<AnimationCurve> owned = Curve({{0, 1}});
    owned->Cleanup();
    EXPECT_EQ(owned->curvePtr, nullptr);
    owned->Cleanup();
    // Called by hand to stand for the collector's later call on an object that was already cleaned
    // up.
    owned->Finalize();
    EXPECT_EQ(Raised([&] { owned->Evaluate(0); }), getRef);
}

TEST_F(AnimationCurveTest, WrapModesMapOntoTheCurvesThreeModes) {
    Ref<AnimationCurve> curve = managed::New<AnimationCurve>();
    EXPECT_EQ(curve->get_preWrapMode(), WrapMode::ClampForever) << "a new curve clamps";
    EXPECT_EQ(curve->get_postWrapMode(), WrapMode::ClampForever);
    struct Case {
        int32_t set;
        WrapMode read;
    };
    // Setting and reading back isn't always a round trip: 2 and 4 return as Loop and PingPong,
    // while the other numbers, including negative and unknown ones, read as ClampForever.
    for (Case c : {Case{1, WrapMode::ClampForever}, Case{2, WrapMode::Loop}, Case{4, WrapMode::PingPong}, Case{8, WrapMode::ClampForever},
                   Case{0, WrapMode::ClampForever}, Case{-3, WrapMode::ClampForever}, Case{1000, WrapMode::ClampForever}}) {
        curve->set_preWrapMode(static_cast<WrapMode>(c.set));
        curve->set_postWrapMode(static_cast<WrapMode>(c.set));
        EXPECT_EQ(curve->get_preWrapMode(), c.read) << c.set;
        EXPECT_EQ(curve->get_postWrapMode(), c.read) << c.set;
    }
}

TEST_F(AnimationCurveTest, OddKeysAreTakenWithoutACrashOrAHang) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Two keys share time 0 and all six are kept: AddKey refuses a time that is taken, but
    // building from an array doesn't drop duplicates. NaN has no place in an ordering, so only the
    // count is checked and not the order.
    Ref<AnimationCurve> odd = Curve({{nan, 1}, {inf, 2}, {-inf, 3}, {0, nan}, {0, 4}, {1, 5}});
    EXPECT_EQ(odd->get_length(), 6);
    odd->set_postWrapMode(WrapMode::Loop);
    odd->set_preWrapMode(WrapMode::PingPong);
    // The values don't matter, only that each call returns. At 1e30 a wrap that subtracted the
    // curve's length step by step would never end, since the difference is lost in float rounding.
    for (float time : {nan, inf, -inf, 0.0f, 0.5f, 1e30f})
        (void)odd->Evaluate(time);
    odd->SmoothTangents(3, 0);
    (void)odd->MoveKey(0, Keyframe(nan, 0));

    auto many = managed::Array<Keyframe>::New(100000);
    // Times run backwards from 100000 to 1, so the whole array needs reordering, and the key at
    // time t has the value 100000 - t.
    for (int32_t i = 0; i < many->GetLength(); ++i) many->Data()[i] = Keyframe(static_cast<float>(many->GetLength() - i), static_cast<float>(i));
    Ref<AnimationCurve> big = AnimationCurve::Create(many);
    EXPECT_EQ(big->get_length(), 100000);
    EXPECT_EQ(big->get_Item(0).time, 1.0f);
    // Between the keys (50000, 50000) and (50001, 49999), both with slopes 0, the midpoint is
    // 49999.5.
    EXPECT_FLOAT_EQ(big->Evaluate(50000.5f), 49999.5f);
}

TEST_F(AnimationCurveTest, ACurveFieldTravelsWithItsBehavioursStoredFields) {
    auto holderOn = [](GameObject& gameObject) {
        // The engine creates the native component from the managed type; the wrapper fetched from
        // it is the CurveHolder that scripts would see.
        Component* added = ScriptingAddComponentByType(gameObject, CurveHolder::StaticClass()->GetSystemType());
        return managed::Cast<CurveHolder>(managed::Ref<managed::Object>(ObjectToScriptingWrapper(added)));
    };
    GameObject& sourceObject = ScriptingCreateGameObject("Source");
    GameObject& copyObject = ScriptingCreateGameObject("Copy");
    Ref<CurveHolder> source = holderOn(sourceObject);
    // Slope (9 - 1) / (4 - 0) = 2, so the value at time 2 is 1 + 2 * 2 = 5, checked on the copy
    // below.
    source->speed = AnimationCurve::LinearCurve(0, 1, 4, 9);
    source->speed->set_postWrapMode(WrapMode::PingPong);
    std::vector<uint8_t> bytes;
    {
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer transfer;
        transfer.GetCachedWriter().Init(sink);
        // cachedPtr leads from the script object to its native component, whose transfer is what
        // writes the script fields.
        static_cast<::Object*>(source->cachedPtr)->TransferWrite(transfer);
        // Finishes the cached output before bytes is read; the scope then ends the writer and its
        // sink.
        transfer.GetCachedWriter().CompleteWriting();
    }
    Ref<CurveHolder> copy = holderOn(copyObject);
    {
        MemoryCacheReader reader(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().Init(reader, 0, bytes.size());
        static_cast<::Object*>(copy->cachedPtr)->TransferRead(transfer);
    }
    // The test never assigns copy->speed, so a curve there comes from the transfer or the
    // component's creation. The next check shows it is a separate object, and the later ones that
    // keys and wrap mode came across.
    ASSERT_FALSE(copy->speed.IsNull());
    EXPECT_NE(copy->speed.Get(), source->speed.Get());
    EXPECT_EQ(copy->speed->get_length(), 2);
    EXPECT_FLOAT_EQ(copy->speed->Evaluate(2), 5.0f);
    EXPECT_EQ(copy->speed->get_postWrapMode(), WrapMode::PingPong);
    // The engine outlives this test, so the objects made here are removed by hand.
    DestroyObjectHighLevel(&sourceObject, false);
    DestroyObjectHighLevel(&copyObject, false);
}
}  // namespace animationcurvetest
