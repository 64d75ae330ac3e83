// Sampling compiled clips: the streamed key stream read forward and restarted for earlier
// times, dense frames with their extrapolation, constants, and reads bounded by the clip's data.
#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Stridon/ClipEvaluation.h"
#include "Runtime/Animator/Stridon/ClipMuscleConstant.h"
#include "Runtime/Animator/Stridon/ConstantValidation.h"
#include "Runtime/Animator/Stridon/StridonAllocator.h"
#include "Runtime/Animator/Tests/AnimatorTestEnvironment.h"
#include "Runtime/Objects/DestroyObject.h"
#include "tools/Writers/Animator/AnimatorAssetBuilders.h"

using namespace animatortests;
using namespace animatorbuilders;
using namespace stridon;

namespace clipevaluationtests
{
// Builds a clip asset from a description and keeps it alive for one test. muscle and clip are
// borrowed from object, so they are valid just as long as this struct is. Each test declares it
// before its allocator and so destroys it after the memories and outputs made from it.
struct SampledClip
{
    explicit SampledClip(const ClipDesc& description)
    {
        StartAnimatorTestsOnce();
        object = &NewAnimatorClip(description);
        muscle = object->GetMuscleClip();
        clip = muscle->m_Clip.Get();
    }
    ~SampledClip() { DestroySingleObject(object); }

    AnimationClip* object;
    const ClipMuscleConstant* muscle;
    const Clip* clip;
};

// Every curve is named "v", so the curves of a clip are told apart by their place in the
// description, which is also the index the tests read them by.
CurveDesc Linear(CurveStorage storage, std::vector<Key> keys)
{
    CurveDesc curve = FloatCurveDesc("v", keys);
    curve.storage = storage;
    return curve;
}
}  // namespace clipevaluationtests

using namespace clipevaluationtests;

// One ClipMemory is carried through times 1.5, 1.5 again, 0.25 and 5, so each evaluation starts
// from the read position the one before it left.
TEST(ClipEvaluationTest, StreamedCurvesReadForwardAndRestartForEarlierTimes)
{
    ClipDesc description;
    description.stopTime = 2;
    description.curves = {Linear(CurveStorage::kStreamed, {{0, 0}, {1, 4}, {2, 2}}),
                          Linear(CurveStorage::kStreamed, {{0, 1}, {2, 3}})};
    SampledClip sampled(description);
    std::string fault;
    EXPECT_TRUE(ValidateClipMuscleConstant(*sampled.muscle, fault)) << fault;
    memory::StridonAllocator allocator(kMemAnimation);
    ClipMemory* memory = CreateClipMemory(*sampled.clip, GetClipCurveCount(*sampled.muscle), allocator);
    ClipOutput* output = CreateClipOutput(2, allocator);

    // The first curve falls from 4 at time 1 to 2 at time 2, giving 4 - 0.5 * 2 = 3. The second
    // rises by 1 per second from 1, giving 2.5.
    EvaluateClip(*sampled.clip, 1.5f, *memory, *output);
    EXPECT_EQ(output->m_Values[0], 3.0f);
    EXPECT_EQ(output->m_Values[1], 2.5f);
    const uint32_t position = memory->m_ReadPosition;
    EvaluateClip(*sampled.clip, 1.5f, *memory, *output);
    EXPECT_EQ(memory->m_ReadPosition, position) << "the same time reads nothing";

    // Going back from 1.5 means keys already read are needed again. The fresh memory below gives
    // the value to match: 0.25 of the way from 0 to 4 is 1.
    EvaluateClip(*sampled.clip, 0.25f, *memory, *output);
    ClipMemory* fresh = CreateClipMemory(*sampled.clip, GetClipCurveCount(*sampled.muscle), allocator);
    ClipOutput* freshOutput = CreateClipOutput(2, allocator);
    EvaluateClip(*sampled.clip, 0.25f, *fresh, *freshOutput);
    EXPECT_EQ(output->m_Values[0], freshOutput->m_Values[0]) << "an earlier time starts over, as a new memory would";
    EXPECT_EQ(output->m_Values[1], freshOutput->m_Values[1]);
    EXPECT_EQ(output->m_Values[0], 1.0f);
    EXPECT_EQ(EvaluateClipCurve(*sampled.clip, 5.0f, *memory, 0), 2.0f) << "held after the last key";
    EXPECT_EQ(EvaluateClipCurve(*sampled.clip, 5.0f, *memory, 9), 0.0f) << "a curve the clip lacks";
    for (ClipMemory* m : {memory, fresh})
        DestroyClipMemory(m, allocator);
    for (ClipOutput* o : {output, freshOutput})
        DestroyClipOutput(o, allocator);
}

// Five frames, 0.25 apart, hold 0, 2, 4, 6 and 8. Time 1.125 lies midway between the first two and
// gives 1. Time 0.875 is half a frame early and continues the first slope backwards: 0 - 0.5 * 2 =
// -1.
TEST(ClipEvaluationTest, DenseFramesExtrapolateJustBeforeTheFirstAndHoldTheEnds)
{
    ClipDesc description;
    description.startTime = 1;
    description.stopTime = 2;
    description.denseSampleRate = 4;  // frames at 1, 1.25, 1.5, ...
    description.curves = {Linear(CurveStorage::kDense, {{1, 0}, {2, 8}})};
    SampledClip sampled(description);
    memory::StridonAllocator allocator(kMemAnimation);
    ClipMemory* memory = CreateClipMemory(*sampled.clip, 1, allocator);
    EXPECT_EQ(memory->m_Cache, nullptr) << "no streamed curves, no cache";
    EXPECT_EQ(EvaluateClipCurve(*sampled.clip, 1.125f, *memory, 0), 1.0f);
    EXPECT_EQ(EvaluateClipCurve(*sampled.clip, 0.875f, *memory, 0), -1.0f) << "half a frame before: extrapolated";
    EXPECT_EQ(EvaluateClipCurve(*sampled.clip, 0.5f, *memory, 0), 0.0f) << "a frame or more before: the first frame";
    // At 4 frames per second, 1e30 gives a frame number no 64-bit integer can hold, so it has to
    // be bounded to match the result at time 10.
    EXPECT_EQ(EvaluateClipCurve(*sampled.clip, 1e30f, *memory, 0), EvaluateClipCurve(*sampled.clip, 10, *memory, 0))
        << "far past the end: the last frame";
    DestroyClipMemory(memory, allocator);
}

TEST(ClipEvaluationTest, ConstantsAreCopiedAsFarAsTheClipHasThem)
{
    ClipDesc description;
    description.curves = {Linear(CurveStorage::kConstant, {{0, 7}}), Linear(CurveStorage::kConstant, {{0, 9}})};
    SampledClip sampled(description);
    memory::StridonAllocator allocator(kMemAnimation);
    ClipMemory* memory = CreateClipMemory(*sampled.clip, 50, allocator);
    EXPECT_EQ(memory->m_ConstantCurveCount, 2u) << "a larger total is held to the clip's constants";
    ClipOutput* output = CreateClipOutput(50, allocator);
    // A marker just behind the clip's two constants: an evaluation that trusted the 50 asked for
    // would overwrite it.
    output->m_Values[2] = -1;
    EvaluateClip(*sampled.clip, 0.5f, *memory, *output);
    EXPECT_EQ(output->m_Values[0], 7.0f);
    EXPECT_EQ(output->m_Values[1], 9.0f);
    EXPECT_EQ(output->m_Values[2], -1.0f) << "nothing copied past them";
    DestroyClipMemory(memory, allocator);
    DestroyClipOutput(output, allocator);
}

TEST(ClipEvaluationTest, AKeyStreamCutShortIsReadNoFurtherThanItsEnd)
{
    ClipDesc description;
    description.curves = {Linear(CurveStorage::kStreamed, {{0, 1}, {0.5f, 2}, {1, 3}})};
    SampledClip sampled(description);
    // The last record cut in half: the validator refuses it, and the reader stops before it.
    auto& stream = const_cast<Clip*>(sampled.clip)->m_StreamedClip.data;
    // This shortens the clip's own array in place. The last record keeps its beginning but loses
    // its final three elements, so a reader has to check that a whole record fits before using it.
    stream.count -= 3;
    std::string fault;
    EXPECT_FALSE(ValidateClipMuscleConstant(*sampled.muscle, fault));
    memory::StridonAllocator allocator(kMemAnimation);
    ClipMemory* memory = CreateClipMemory(*sampled.clip, 1, allocator);
    // The key at 0.5 has value 2 and slope (3 - 2) / 0.5 = 2. With the key at 1 unread, nothing
    // ends that segment, so time 5 gives 2 + 4.5 * 2 = 11 and not a held 3.
    EXPECT_EQ(EvaluateClipCurve(*sampled.clip, 5, *memory, 0), 2.0f + 4.5f * 2.0f) << "the key read last, from 0.5, goes on";
    EXPECT_EQ(memory->m_ReadPosition, 4u * 14) << "two whole records read";
    // The length is restored before sampled goes out of scope, so the clip is destroyed with the
    // array size it was built with.
    stream.count += 3;
    DestroyClipMemory(memory, allocator);
}
