// The level actor's constructor defaults and the accessors the game camera asks.
#include <gtest/gtest.h>

#include "Game/Contraption/LevelActor.h"
#include "ScriptApi/Rendering/Tests/RenderingTestEngine.h"

// For kind 0 the noise decides, and the limit is inclusive: 0.99 is not of interest, 1.0 is. The
// tested kinds 1, 2 and 5 are of interest with no noise, while kind 6 is not even at 5. Of these,
// 2 and 5 are also kept in view.
TEST(LevelActorTest, AccessorsAnswerByKindAndNoise)
{
    // The engine is started before the actor is made, since the actor is an engine script object.
    StartRenderingTestEngine();
    managed::Ref<Game::LevelActor> actor = managed::New<Game::LevelActor>();
    EXPECT_EQ(actor->forceScale, 300.0f);
    EXPECT_EQ(actor->get_ThirdFactor(), 1.0f);
    EXPECT_EQ(actor->ignoredColliders->get_Count(), 0);
    struct Case
    {
        int32_t kind;
        float noise;
        bool ofInterest;
        bool alwaysInView;
    };
    for (Case c : {Case{0, 0.99f, false, false}, Case{0, 1.0f, true, false}, Case{1, 0, true, false},
                   Case{2, 0, true, true}, Case{5, 0, true, true}, Case{6, 5, false, false}})
    {
        actor->kind = c.kind;
        actor->noiseLevel = c.noise;
        EXPECT_EQ(actor->IsOfInterest(), c.ofInterest) << c.kind << " " << c.noise;
        EXPECT_EQ(actor->IsAlwaysInView(), c.alwaysInView) << c.kind;
        EXPECT_EQ(actor->IsKindZero(), c.kind == 0);
    }
}
