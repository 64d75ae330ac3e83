// Flip-book sprite animation in the player: frame end times, queued and immediate switches, linked
// animators, held last frames, meshes built once up front, and bad frames.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/SpriteAnimator.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Runtime/Objects/GameObject.h"
#include "ScriptApi/Rendering/MeshFilter.h"
#include "TestSupport/ManagedExceptions.h"

namespace spriteanimatorplayertests
{
using managed::Ref;
using managed::String;

Ref<String> AnimText(const char* text) { return String::FromUtf8(text); }

// Every cell is 64 by 64, so the sprites differ only in their ID. That is enough here, because the
// tests tell frames apart by mesh and not by picture.
Ref<Game::SpriteDef> Cell(const char* id)
{
    return managed::New<Game::SpriteDef>(AnimText(id), AnimText("n"), AnimText(""), nullptr, 0, 0, 64, 64, 0, 0, 0, 0, 64, 64, 0, 0);
}

// std::to_string writes the duration with six decimals (0.1 becomes 0.100000), which is still a
// plain JSON number.
std::string Frame(const char* sprite, float duration)
{
    return std::string(R"({"spriteId": ")") + sprite + R"(", "duration": )" + std::to_string(duration) + "}";
}

// An inactive object with a sprite and an animator (activated by the test once the atlas is there).
std::string Animated(const char* name, const std::string& animations)
{
    // The inactive flag sits on the object, so neither the sprite nor the animator starts with the
    // level. The animations argument is pasted between the brackets of the array, so it must be a
    // comma-separated list of objects without brackets of its own.
    return std::string(R"({"name": ")") + name + R"(", "fields": {"m_IsActive": false}, "components": [{"class": "Transform"},
        {"class": "MeshFilter"}, {"class": "MeshRenderer"},
        {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "AtlasSprite.script"}, "spriteId": "red", "fitCollider": 0}},
        {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "SpriteAnimator.script"}, "animations": [)" +
           animations + "]}}]}";
}

// Holds a level with two animators whose animations partly share names. Flag has A, B and Empty,
// Follower has Other and B, so a test can link them and see both the matching and the missing
// name.
class SpriteAnimatorPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // A loops and its frames last 0.1, 0.1 and 0.2 s, so they end at 0.1, 0.2 and 0.4 s. The
        // longer last frame lets a test see that A is played out before a queued animation takes
        // over.
        const std::string a = R"({"name": "A", "loop": 1, "frames": [)" + Frame("red", 0.1f) + "," + Frame("green", 0.1f) +
                              "," + Frame("blue", 0.2f) + "]}";
        // B has no loop field and reuses two of A's sprites. A shown frame can therefore be told
        // from A's only by its mesh, not by its sprite ID.
        const std::string b = R"({"name": "B", "frames": [)" + Frame("blue", 0.1f) + "," + Frame("green", 0.1f) + "]}";
        const std::string empty = R"({"name": "Empty", "frames": []})";
        const std::string other = R"({"name": "Other", "loop": 1, "frames": [)" + Frame("green", 0.5f) + "]}";
        // The order in each list matters: the first animation is what an unknown name falls back
        // to, A for Flag and Other for Follower.
        const std::string level = Animated("Flag", a + "," + b + "," + empty) + "," + Animated("Follower", other + "," + b);
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"AtlasSprite", "SpriteAnimator"}, level)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        // The atlas is filled by hand from three records, so the test needs no sprite table. It
        // has to be complete and published as the instance before the two objects are activated
        // below, since their frame meshes are built from it.
        Ref<Game::SpriteAtlas> atlas = gametest::InactiveManager<Game::SpriteAtlas>("Atlas");
        Ref<Game::SpriteAtlas::SpriteList> sprites = managed::New<Game::SpriteAtlas::SpriteList>();
        for (const char* id : {"red", "green", "blue"})
            sprites->Add(Cell(id));
        atlas->FillDictionary(sprites);
        Game::SpriteAtlas::instance = atlas;
        for (const char* name : {"Flag", "Follower"})
            FindGameObject(name)->SetActive(true);
        flag = Find<Game::SpriteAnimator>("Flag");
        follower = Find<Game::SpriteAnimator>("Follower");
        ASSERT_TRUE(flag && follower);
    }
    // The instance is a static and outlives the test's scene, so it is cleared to keep the next
    // test from finding this one's atlas.
    void TearDown() override { Game::SpriteAtlas::instance = nullptr; }

    static Ref<Game::SpriteFrame> FrameOf(const Ref<Game::SpriteAnimator>& animator, const char* animation, int32_t frame)
    {
        return animator->FindAnimation(AnimText(animation))->frames->get_Item(frame);
    }
    // Which frame of which animation the object shows, by its mesh ("A1"); "?" for any other mesh.
    static std::string Shown(const Ref<Game::SpriteAnimator>& animator)
    {
        // Compares mesh references, not their contents. This works because each frame owns a mesh:
        // A2 and B0 both show "blue" and would otherwise be indistinguishable.
        Ref<ZelvoEngine::Mesh> mesh = animator->GetComponent<ZelvoEngine::MeshFilter>()->get_sharedMesh();
        for (const Ref<Game::SpriteAnimation>& animation : *animator->animations)
            for (int32_t i = 0; i < animation->frames->get_Count(); ++i)
                if (animation->frames->get_Item(i)->mesh == mesh)
                    return animation->name->ToUtf8() + std::to_string(i);
        return "?";
    }

    Ref<Game::SpriteAnimator> flag;
    Ref<Game::SpriteAnimator> follower;
};
}  // namespace spriteanimatorplayertests

using namespace spriteanimatorplayertests;

TEST_F(SpriteAnimatorPlayerTest, FramesEndAtTheRunningSumOfTheirDurations)
{
    EXPECT_FLOAT_EQ(FrameOf(flag, "A", 0)->endTime, 0.1f);
    EXPECT_FLOAT_EQ(FrameOf(flag, "A", 1)->endTime, 0.2f);
    EXPECT_FLOAT_EQ(FrameOf(flag, "A", 2)->endTime, 0.4f);
    EXPECT_FLOAT_EQ(FrameOf(flag, "B", 1)->endTime, 0.2f) << "each animation sums from 0";
    EXPECT_EQ(Shown(flag), "?") << "the sprite's own mesh until something plays";

    flag->Play(AnimText("A"));
    EXPECT_EQ(Shown(flag), "A0");
    // The cap of 20 turns an animation that never advances into a failed expectation instead of an
    // endless loop.
    int frames = 0;
    while (Shown(flag) == "A0" && frames < 20)
    {
        RunFrames(1);
        ++frames;
    }
    // 0.1 s takes about 6 frames, which puts a frame at roughly 1/60 s. The other frame counts in
    // these tests follow from that, and the tolerance of 1 covers rounding at the boundary.
    EXPECT_NEAR(frames, 6, 1) << "the second frame shows from about 0.1 s";
    EXPECT_EQ(Shown(flag), "A1");
    RunFrames(6);
    EXPECT_EQ(Shown(flag), "A2");
    // A2 lasts 0.2 s, about 12 frames, so this run passes A's end at 0.4 s and lands in the next
    // round.
    RunFrames(12);
    EXPECT_EQ(Shown(flag), "A0") << "a loop starts again";
}

TEST_F(SpriteAnimatorPlayerTest, APlayedAnimationWaitsForTheLoopToEndAndPlayNowSwitchesAtOnce)
{
    std::vector<std::string> started;
    // The handler keeps a reference to the local vector, which is why it is taken off the animator
    // again at the end of the test.
    flag->started = Game::SpriteAnimator::AnimationStartedHandler::FromCallable(
        this, [&](Ref<String> name) { started.push_back(name->ToUtf8()); });
    flag->Play(AnimText("A"));
    // 8 frames are about 0.13 s, inside A1, which runs from 0.1 to 0.2 s.
    RunFrames(8);
    ASSERT_EQ(Shown(flag), "A1");
    flag->Play(AnimText("B"));
    EXPECT_EQ(Shown(flag), "A1") << "queued";
    // 17 frames in all, about 0.28 s: well inside A2, with B still waiting. A ends at about frame
    // 24, which leaves the 7 frames measured below.
    RunFrames(9);
    EXPECT_EQ(Shown(flag), "A2") << "A plays to its last frame";
    int frames = 0;
    while (Shown(flag) == "A2" && frames < 30)
    {
        RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(Shown(flag), "B0") << "then B";
    EXPECT_NEAR(frames, 7, 1) << "once A's last frame has had its 0.2 s";
    flag->PlayNow(AnimText("A"));
    EXPECT_EQ(Shown(flag), "A0") << "at once";
    // B is reported once although it was first queued and then switched to, and A is reported
    // again when it is replayed.
    EXPECT_EQ(started, (std::vector<std::string>{"A", "B", "A"}));

    // B does not loop: it holds its last frame.
    flag->PlayNow(AnimText("B"));
    // 30 frames are about 0.5 s, far past B's end at 0.2 s, so a wrong loop or an empty display
    // would show here.
    RunFrames(30);
    EXPECT_EQ(Shown(flag), "B1");
    // A held last frame still counts as playing, so even this request waits for the next frame
    // instead of switching inside the call.
    flag->Play(AnimText("NoSuchName"));
    EXPECT_EQ(Shown(flag), "B1") << "queued behind the held frame";
    RunFrames(1);
    EXPECT_EQ(Shown(flag), "A0") << "an unknown name plays the first animation, next after the held frame";
    flag->started = nullptr;
}

TEST_F(SpriteAnimatorPlayerTest, ALinkedAnimatorFollowsAtTheSameFrame)
{
    flag->linked->Add(follower);
    // With links in both directions, passing a switch on without a check would bounce between the
    // two animators for ever. That the calls below return at all is part of what is tested.
    follower->linked->Add(flag);  // a link back does not start the first one again
    follower->Play(AnimText("Other"));
    RunFrames(3);
    flag->PlayNow(AnimText("B"));
    EXPECT_EQ(Shown(follower), "B0") << "switched with it at once";
    // Follower has no A, so it takes the first entry of its own list. Flag must still show A0
    // afterwards, which means the follower's fallback did not travel back over the link.
    flag->PlayNow(AnimText("A"));
    EXPECT_EQ(Shown(follower), "Other0") << "no animation of that name: its first one";
    EXPECT_EQ(Shown(flag), "A0");
}

TEST_F(SpriteAnimatorPlayerTest, PlaybackBuildsNoMesh)
{
    // A set of raw pointers counts distinct meshes: three for A, two for B and none for Empty.
    std::set<ZelvoEngine::Mesh*> meshes;
    for (const Ref<Game::SpriteAnimation>& animation : *flag->animations)
        for (const Ref<Game::SpriteFrame>& frame : *animation->frames)
            meshes.insert(frame->mesh.Get());
    EXPECT_EQ(meshes.size(), 5u) << "one mesh per frame, built up front";
    flag->Play(AnimText("A"));
    // 60 frames are about 1 s, two and a half rounds of A's 0.4 s, so the loop's restart is
    // covered as well. A mesh made during playback would not be in the set.
    for (int i = 0; i < 60; ++i)
    {
        RunFrames(1);
        EXPECT_EQ(meshes.count(flag->GetComponent<ZelvoEngine::MeshFilter>()->get_sharedMesh().Get()), 1u) << "frame " << i;
    }
}

TEST_F(SpriteAnimatorPlayerTest, AnAnimationWithoutFramesOrAFrameOutsideTheAtlasFailsWithTheRuntimesError)
{
    EXPECT_MANAGED_THROW(flag->PlayNow(AnimText("Empty")), managed::ArgumentOutOfRangeException);
    // The ID is changed after the meshes were built, so the frame only fails when they are built
    // again: no record in the atlas has this name.
    FrameOf(flag, "B", 0)->spriteId = AnimText("purple");
    EXPECT_MANAGED_THROW(flag->BuildFrameMeshes(Game::SpriteAtlas::instance), managed::NullReferenceException);
}
