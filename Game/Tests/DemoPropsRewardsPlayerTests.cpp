// The demo's props level in the player, in this process, with the keyed values its compiled bundle
// ships (the level's game has no cloud services, so the table reads them at once): three coins of 1
// on the route and a part box paying 2 reward tokens. The running machine's core touches them: from
// each coin a flying coin goes into the HUD's collect counter, whose label reads 3 once they are in; the
// box sends up its two tokens and grants its frame; all four are found and paid.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "Game/Contraption/PartKind.h"
#include "Game/Contraption/PieceCollector.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Contraption/Contraption.h"
#include "Game/Levels/RewardBox.h"
#include "ScriptApi/Core/Collider.h"
#include "Game/Framework/GameState.h"
#include "Game/Framework/KeyedValueTable.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Levels/CoinCollectible.h"
#include "Game/Levels/DocumentStore.h"
#include "Game/Levels/PartUnlockBox.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/CollectCounterHud.h"
#include "Game/Tests/DemoLevelTest.h"
#include "Game/Utility/SpriteText.h"
#include "ScriptApi/Rendering/TextAsset.h"
#include "ScriptApi/Rendering/Resources.h"

namespace demopropsrewardsplayertests
{
using Game::GameState;
using managed::Ref;
using managed::String;

class DemoPropsRewardsTest : public demoleveltest::DemoLevelTest
{
protected:
    // The props level up to its build screen, with the level's preset machine in place.
    void StartProps(bool shipped = true)
    {
        ASSERT_NO_FATAL_FAILURE(CompileFile(PROPS_LEVEL_DESCRIPTION));
        const std::string document = m_Bundle.File("Data/Raw/Content/") + Game::KeyedValueTable::kDocumentName;
        ASSERT_TRUE(std::filesystem::exists(document)) << "the compiled level ships its keyed values";
        if (!shipped)
            std::filesystem::remove(document);
        ASSERT_NO_FATAL_FAILURE(StartCompiledLevel());
        Ref<ZelvoEngine::TextAsset> preset = managed::As<ZelvoEngine::TextAsset>(
            ZelvoEngine::Resources::Load(String::FromUtf8("contraptions/democontraption")));
        ASSERT_TRUE(preset) << "the level's preset machine";
        director->PlacePresetContraption(Game::DocumentStore::LoadContraptionFromAsset(preset));
        counter = Game::CollectCounterHud::get_Instance();
        ASSERT_TRUE(counter) << "the level has its collect counter";
        box = Find<Game::PartUnlockBox>("WheelBox");
        ASSERT_TRUE(box) << "the level has its part box";
        level = Game::LevelContext::get_Instance()->GetLevelNameOrLoaded();
    }
    Ref<Game::CoinCollectible> Coin(int n) { return Find<Game::CoinCollectible>("Coin" + std::to_string(n)); }
    // What the counter's label reads: its sprite digits' text.
    std::string Reading()
    {
        Ref<Game::SpriteText> digits = counter->label ? counter->label->GetComponent<Game::SpriteText>() : nullptr;
        return digits ? (digits->get_Text() ? digits->get_Text()->ToUtf8() : "") : "(no sprite text label)";
    }
    int FoundState(const std::string& id) { return Game::CollectibleBase::ReadFoundState(level, String::FromUtf8(id)); }

    Ref<Game::CollectCounterHud> counter;
    Ref<Game::PartUnlockBox> box;
    Ref<String> level;
};
}  // namespace demopropsrewardsplayertests

using demopropsrewardsplayertests::DemoPropsRewardsTest;
using managed::Ref;
using managed::String;

TEST_F(DemoPropsRewardsTest, TheCoinsFlyIntoTheCounterAndTheBoxPaysItsTokensOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartProps());
    ASSERT_TRUE(Game::KeyedValueTable::get_IsInstantiated() && Game::KeyedValueTable::get_Instance()->IsLoaded())
        << "the shipped values were read without a login";
    EXPECT_EQ(Game::CoinCollectible::ConfiguredAmount(), 1);
    EXPECT_EQ(Game::RewardBox::ConfiguredCount(), 2);
    EXPECT_EQ(counter->get_ShownCount(), 0);
    EXPECT_EQ(Reading(), "0");
    for (int n = 1; n <= 3; ++n)
    {
        ASSERT_TRUE(Coin(n)) << n;
        EXPECT_FALSE(Coin(n)->isHidden) << "coin " << n << " has an identity";
    }

    Send(Game::UiEvent::Play);
    RunFrames(2);
    Ref<Game::Contraption> run = director->get_Contraption();
    ASSERT_TRUE(run && run->IsRunning());
    Ref<Game::PartBase> core = run->FindPartOfKind(Game::PartBase::kCoreKind);
    ASSERT_TRUE(core);
    Ref<ZelvoEngine::Collider> touching = core->get_gameObject()->GetComponent<ZelvoEngine::Collider>();
    ASSERT_TRUE(touching);

    // The machine's core runs through the coins one by one, then the box; the flying coins move in the
    // frames that follow, and the counter only ever counts up.
    int mostFlying = 0, mostTokens = 0, lastShown = 0;
    bool shownFell = false;
    const auto runFrames = [&](int frames) {
        for (int i = 0; i < frames; ++i)
        {
            RunFrames(1);
            mostFlying = std::max(mostFlying, CountObjectsNamed("FlyingCoin(Clone)"));
            mostTokens = std::max(mostTokens, CountObjectsNamed("RewardToken(Clone)"));
            shownFell = shownFell || counter->get_ShownCount() < lastShown;
            lastShown = counter->get_ShownCount();
        }
    };
    for (int n = 1; n <= 3; ++n)
    {
        Coin(n)->OnTriggerEnter(touching);
        EXPECT_TRUE(Coin(n)->isCollected) << "coin " << n;
        EXPECT_EQ(Game::ProgressStore::GetCoins(), n) << "paid as it is touched";
        runFrames(5);
        EXPECT_EQ(CountObjectsNamed("FlyingCoin(Clone)"), 1) << "coin " << n << "'s flying coin on its way";
        EXPECT_EQ(counter->get_ShownCount(), n - 1) << "the counter waits for it";
        EXPECT_EQ(Reading(), std::to_string(n - 1));
        runFrames(115);
        EXPECT_EQ(CountObjectsNamed("FlyingCoin(Clone)"), 0) << "coin " << n << "'s flying coin arrived";
        EXPECT_EQ(counter->get_ShownCount(), n);
        EXPECT_EQ(Reading(), std::to_string(n));
        EXPECT_EQ(FoundState("Coin" + std::to_string(n)), 2) << "coin " << n << " found and paid";
    }
    EXPECT_EQ(mostFlying, 1);
    EXPECT_EQ(counter->get_ShownCount(), 3) << "the counter after the coins";

    box->OnTriggerEnter(touching);
    EXPECT_TRUE(box->isCollected);
    // The tokens rise a second apart and live 2 seconds each.
    runFrames(30);
    EXPECT_EQ(CountObjectsNamed("RewardToken(Clone)"), 1) << "the box's first reward token rises";
    runFrames(60);
    EXPECT_EQ(CountObjectsNamed("RewardToken(Clone)"), 2) << "and its second";
    runFrames(150);
    EXPECT_EQ(mostTokens, 2);
    EXPECT_EQ(CountObjectsNamed("RewardToken(Clone)"), 0) << "the tokens went after their lifetime";
    EXPECT_EQ(FoundState("WheelBox"), 2) << "the box found and paid";
    EXPECT_EQ(Game::ProgressStore::GetLevelParts(level, Game::PartKindName(5)), 1) << "the box's frame granted";
    EXPECT_FALSE(shownFell) << "the counter only counts up";

    // A second touch of a coin pays nothing and flies nothing.
    Coin(1)->isCollected = false;
    Coin(1)->OnTriggerEnter(touching);
    runFrames(5);
    EXPECT_EQ(Game::ProgressStore::GetCoins(), 3);
    EXPECT_EQ(CountObjectsNamed("FlyingCoin(Clone)"), 0);

    QuitApplication();
    EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
    EXPECT_EQ(m_Log.CountContaining("keyed value document"), 0u);
}

// Without its shipped values the level still plays: the coins and the box are found but pay nothing.
TEST_F(DemoPropsRewardsTest, WithoutTheShippedValuesTheCoinsAndTheBoxPayNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartProps(false));
    ASSERT_TRUE(Game::KeyedValueTable::get_IsInstantiated());
    EXPECT_FALSE(Game::KeyedValueTable::get_Instance()->IsLoaded());
    Send(Game::UiEvent::Play);
    RunFrames(2);
    Ref<Game::PartBase> core = director->get_Contraption()->FindPartOfKind(Game::PartBase::kCoreKind);
    ASSERT_TRUE(core);
    Ref<ZelvoEngine::Collider> touching = core->get_gameObject()->GetComponent<ZelvoEngine::Collider>();
    Coin(1)->OnTriggerEnter(touching);
    box->OnTriggerEnter(touching);
    RunFrames(30);
    EXPECT_EQ(Game::ProgressStore::GetCoins(), 0);
    EXPECT_EQ(CountObjectsNamed("FlyingCoin(Clone)") + CountObjectsNamed("RewardToken(Clone)"), 0);
    EXPECT_EQ(FoundState("Coin1"), 1) << "found, not paid";
    EXPECT_EQ(FoundState("WheelBox"), 1);
    EXPECT_EQ(counter->get_ShownCount(), 0);
    QuitApplication();
    EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
}
