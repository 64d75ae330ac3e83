/*
 * Checks what a clip derives from its contents and how it tells others of a change, without
 * playing anything. Curve lists are edited through references, after which NotifyChanged tells the
 * clip to drop its cached range and inform its users. Events are added through AddEvent, which
 * keeps them in time order. The tests create objects directly and destroy them at their end, since
 * no fixture does it for them.
 */
#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Tests/AnimationTestEnvironment.h"

using namespace animationtests;

namespace
{
// The values are all 0, because the range depends on the key times alone.
AnimationCurve FloatKeys(std::initializer_list<float> times)
{
    AnimationCurve curve;
    for (float time : times)
        curve.AddKey(AnimationCurve::KeyframeType(time, 0.0f));
    return curve;
}
}  // namespace

TEST(AnimationClipTest, RangeAndLengthFollowKeysObjectKeysAndEvents)
{
    AnimationClip* empty = NewObject<AnimationClip>();
    EXPECT_EQ(empty->GetRange(), std::make_pair(0.0f, 1.0f));
    EXPECT_EQ(empty->GetLength(), 1.0f);

    AnimationClip* keyed = NewObject<AnimationClip>();
    FloatCurve record;
    record.curve = FloatKeys({2.0f, 5.0f});
    keyed->GetFloatCurves().push_back(record);
    // The list was changed behind the clip's back through GetFloatCurves, so it has to be told
    // before its range is asked for.
    keyed->NotifyChanged();
    EXPECT_EQ(keyed->GetRange(), std::make_pair(2.0f, 5.0f));
    EXPECT_EQ(keyed->GetLength(), 5.0f) << "the length is the end, not end - start";

    AnimationClip* sprites = NewObject<AnimationClip>();
    sprites->SetSampleRate(30.0f);
    PPtrCurve objects;
    objects.curve = {{0.5f, {}}, {1.0f, {}}};
    sprites->GetPPtrCurves().push_back(objects);
    // An object key has no next value to run towards, so the last one is shown for one more frame:
    // 1 + 1/30 at a sample rate of 30.
    EXPECT_FLOAT_EQ(sprites->GetRange().second, 1.0f + 1.0f / 30.0f);
    EXPECT_EQ(sprites->GetRange().first, 0.5f);

    // Events widen the range; the cache is recomputed after the change.
    AnimationEvent late;
    late.time = 7.0f;
    keyed->AddEvent(late);
    EXPECT_EQ(keyed->GetRange(), std::make_pair(2.0f, 7.0f));
    DestroySingleObject(empty);
    DestroySingleObject(keyed);
    DestroySingleObject(sprites);
}

TEST(AnimationClipTest, AnEventAtAUsedTimeGoesBeforeTheExistingOne)
{
    AnimationClip* clip = NewObject<AnimationClip>();
    for (const char* name : {"b", "c"})
    {
        AnimationEvent event;
        event.time = std::string(name) == "b" ? 0.5f : 1.0f;
        event.functionName = name;
        clip->AddEvent(event);
    }
    AnimationEvent first;
    first.time = 0.5f;
    first.functionName = "a";
    clip->AddEvent(first);
    ASSERT_EQ(clip->GetEvents().size(), 3u);
    // The new event shares 0.5 with "b" and lands in front of it, so events of equal time end up
    // in the reverse order of adding.
    EXPECT_EQ(clip->GetEvents()[0].functionName, "a");
    EXPECT_EQ(clip->GetEvents()[1].functionName, "b");
    EXPECT_EQ(clip->GetEvents()[2].functionName, "c");
    DestroySingleObject(clip);
}

TEST(AnimationClipTest, AnUnknownAnimationTypeIsRepairedToLegacy)
{
    AnimationClip* clip = NewObject<AnimationClip>();
    for (int type : {7, 0, -1})
    {
        // Gives "b" the time 0.5 and "c" the time 1.
        clip->SetAnimationType(type);
        // The setter takes a bad value as it is; the repair happens in CheckConsistency.
        clip->CheckConsistency();
        EXPECT_EQ(clip->GetAnimationType(), 1) << type;
    }
    clip->SetAnimationType(2);
    clip->CheckConsistency();
    EXPECT_EQ(clip->GetAnimationType(), 2);
    EXPECT_TRUE(clip->IsAnimatorClip());
    DestroySingleObject(clip);
}

TEST(AnimationClipTest, EveryUserHearsAChangeOnceEvenWhenOneUnlinksWhileTold)
{
    AnimationClip* clip = NewObject<AnimationClip>();
    MotionUserProbe* users[3] = {NewObject<MotionUserProbe>(), NewObject<MotionUserProbe>(),
                                 NewObject<MotionUserProbe>()};
    for (MotionUserProbe* user : users)
        clip->AddUserList(user->users);
    // The last user, told first, unlinks itself.
    users[2]->onReceive = [](MotionUserProbe& probe) { probe.users.Clear(); };
    // The callback removes a link from the very list being walked, so the walk has to survive the
    // loss of its current entry and still reach the other two.
    clip->NotifyChanged();
    for (MotionUserProbe* user : users)
        EXPECT_EQ(user->received, 1);
    clip->NotifyChanged();
    // The user that unlinked stays at 1 while the linked ones go to 2.
    EXPECT_EQ(users[2]->received, 1);
    EXPECT_EQ(users[0]->received, 2);

    // A destroyed clip tells its users and leaves no link in their lists.
    DestroySingleObject(clip);
    // Destruction counts as one more message, hence 3 after the two changes.
    EXPECT_EQ(users[0]->received, 3);
    EXPECT_EQ(users[0]->users.GetSize(), 0);
    EXPECT_EQ(users[1]->users.GetSize(), 0);
    for (MotionUserProbe* user : users)
        DestroySingleObject(user);
}

TEST(AnimationClipTest, AClipWithoutUsersSendsNothing)
{
    // Exists but is not linked to the clip, so a message sent to it would show in its counter.
    MotionUserProbe* bystander = NewObject<MotionUserProbe>();
    AnimationClip* clip = NewObject<AnimationClip>();
    clip->NotifyChanged();
    DestroySingleObject(clip);
    EXPECT_EQ(bystander->received, 0);
    DestroySingleObject(bystander);
}
