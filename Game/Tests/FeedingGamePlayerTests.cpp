// The feeding game in the player: the first feeding's prize, the growth and its reset, a feeding
// while one is handled, the last unit's slot, the flinch of a fast hit, and the mouth trigger.
#include <gtest/gtest.h>

#include <cmath>

#include "Game/Contraption/CharacterFace.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameTags.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/FeedShot.h"
#include "Game/Menus/FeedTargetZone.h"
#include "Game/Menus/FeedingGame.h"
#include "Game/Tests/StoredProgressPlayerTest.h"
#include "Game/Utility/ItemTray.h"
#include "Game/Utility/ItemTraySlot.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Physics/Collision.h"

namespace feedinggameplayertests
{
using managed::Ref;
using managed::String;
namespace ze = ZelvoEngine;
using Game::FeedingGame;
using Game::FeedShot;
using Game::ProgressStore;

// Each test builds a feeding game by hand through StartGame, calls its handlers directly instead
// of waiting for input or physics, then steps frames and reads back the store, the face, the tray
// and the body's scale. SlotObject and Shot read what StartGame has set up, so it must come first.
// Stock and fed counts live in ProgressStore, outside the game object, and are therefore written
// before the game starts. Feeding takes effect in two stages: counts and target size change within
// the call, while the visible body follows over later frames.
class FeedingGamePlayerTest : public gametest::StoredProgressPlayerTest
{
protected:
    void SetUp() override
    {
        // A fatal failure only leaves the function it happens in, so the macro is needed to stop
        // this one as well.
        ASSERT_NO_FATAL_FAILURE(StoredProgressPlayerTest::SetUp());
        // A fixed seed makes any random pick the same from run to run.
        ze::Random::set_seed(7);
    }
    static Ref<ze::GameObject> Object(const char* name, const Ref<ze::GameObject>& parent = nullptr)
    {
        Ref<ze::GameObject> object = ze::GameObject::Create(String::FromUtf8(name));
        if (parent)
            object->get_transform()->set_parent(parent->get_transform());
        return object;
    }
    // Name and stock key are the same text, so the key given to StartGame is also the one to ask
    // ProgressStore for.
    static Ref<Game::ConsumableItem> Item(const char* key)
    {
        Ref<Game::ConsumableItem> item = managed::New<Game::ConsumableItem>();
        item->name = String::FromUtf8(key);
        item->stockKey = String::FromUtf8(key);
        return item;
    }
    static Ref<Game::FeedingPrizeEntry> Prize(int32_t kind, float weight, Ref<ze::GameObject> prefab = nullptr)
    {
        Ref<Game::FeedingPrizeEntry> entry = managed::New<Game::FeedingPrizeEntry>();
        entry->kind = kind;
        entry->weight = weight;
        entry->prefab = std::move(prefab);
        return entry;
    }
    // The game over a character in a body, a tray of the items' slots and an inactive prize holder;
    // its Start has run.
    void StartGame(std::initializer_list<std::pair<const char*, int32_t>> stocks, int32_t fedBefore)
    {
        // Zero makes the next feeding the first one ever, which wins a prize by itself. The other
        // tests pass 10 to keep out of that case.
        ProgressStore::SetItemsUsed(fedBefore);
        body = Object("Body");
        face = Object("Character", body)->AddComponent<Game::CharacterFace>();
        // The object stays inactive while its fields are filled in, so that its start-up code does
        // not run on a half-built game. The activation near the end of this method lets it go.
        game = gametest::InactiveManager<FeedingGame>("Feeding");
        // A prize resets the size, so one won by chance would upset the growth numbers.
        game->prizeChance = 0;
        game->gameData = managed::Cast<Game::GameDataRegistry>(
            ze::ScriptableObject::CreateInstance(managed::TypeObjectOf<Game::GameDataRegistry>()));
        game->gameData->feedableItems = managed::New<Game::GameDataRegistry::ItemList>();
        // The order of the stocks becomes the order of the slots, with items at zero left out:
        // apple 1, none 0, pear 2 gives apple at index 0 and pear at 1.
        for (const auto& [key, count] : stocks)
        {
            game->gameData->feedableItems->Add(Item(key));
            ProgressStore::SetItemCount(String::FromUtf8(key), count);
        }
        game->root = Object("Root");
        tray = Object("Tray", game->root)->AddComponent<Game::ItemTray>();
        game->slotPrefab = Object("Slot");
        game->slotPrefab->AddComponent<Game::ItemTraySlot>();
        game->slotPrefab->SetActive(false);
        game->prizeHolder = Object("Holder");
        // The won prize appears as a child of this object, which is looked up by its name.
        Object("Prize", game->prizeHolder);
        game->prizeHolder->SetActive(false);
        game->get_gameObject()->SetActive(true);
        RunFrames(1);
    }
    // The index counts the slots present now. Once a last unit is fed, the same index means the
    // next item, so keep the object if it is needed afterwards.
    Ref<ze::GameObject> SlotObject(int32_t index) { return tray->slots->get_Item(index)->get_gameObject(); }
    // Frames until the feeding is handled; false when it never is.
    bool RunUntilIdle()
    {
        // The limit of 300 frames turns a feeding that never ends into a failed check instead of
        // an endless loop. An idle game returns true without running a frame.
        for (int i = 0; i < 300 && game->get_IsBusy(); ++i)
            RunFrames(1);
        return !game->get_IsBusy();
    }
    // Fills in a collision by hand, so the speed is exact and no physics step is needed. The
    // velocity points straight down, which makes its length equal to the speed. An empty tag
    // leaves the surface with its default one.
    Ref<ze::Collision> HitOn(const char* tag, float speed)
    {
        Ref<ze::GameObject> surface = Object("Surface");
        if (*tag)
            surface->set_tag(String::FromUtf8(tag));
        Ref<ze::Collision> collision = managed::New<ze::Collision>();
        collision->m_Collider = surface->AddComponent<ze::BoxCollider>();
        collision->m_RelativeVelocity = ze::Vector3{0, -speed, 0};
        return collision;
    }
    // The shot carries the game and the first slot's object, the same object that OnItemFed takes.
    // At least one slot must be left.
    Ref<FeedShot> Shot()
    {
        Ref<FeedShot> shot = Object("Shot")->AddComponent<FeedShot>();
        shot->owner = game;
        shot->item = SlotObject(0);
        return shot;
    }

    // Growth is applied to the body, the parent of the character, so the size checks read its
    // scale and not that of the face.
    Ref<ze::GameObject> body;
    Ref<Game::CharacterFace> face;
    Ref<FeedingGame> game;
    Ref<Game::ItemTray> tray;
};
}  // namespace feedinggameplayertests

using namespace feedinggameplayertests;

TEST_F(FeedingGamePlayerTest, TheFirstFeedingEverWinsTheFirstKindTwoPrizeOfTableA)
{
    ASSERT_NO_FATAL_FAILURE(StartGame({{"treat", 3}}, 0));
    Ref<ze::GameObject> first = Object("First"), second = Object("Second");
    // Order decides here, not weight: the entry of kind 3 is passed over, and the first of kind 2
    // wins although its weight is 0 and a later one has 50.
    game->prizeTableA->Add(Prize(3, 50));
    game->prizeTableA->Add(Prize(2, 0, first));
    game->prizeTableA->Add(Prize(2, 50, second));
    // Starting from a known zero, the 1 expected below is exactly the one unit paid.
    ProgressStore::SetConsumable3(0);
    game->OnItemFed(SlotObject(0));
    EXPECT_EQ(ProgressStore::GetConsumable3(), 1) << "kind 2 pays one unit of its counter";
    EXPECT_EQ(ProgressStore::GetConsumable4(), 0);
    EXPECT_FLOAT_EQ(game->scale, game->baseScale) << "a prize resets the size";
    RunFrames(40);
    EXPECT_TRUE(game->prizeHolder->get_activeSelf()) << "shown after the blend time";
    Ref<ze::Transform> shown = game->prizeHolder->get_transform()->Find(String::FromUtf8("Prize"));
    // Stops the test before GetChild(0) could be asked for a child that is not there.
    ASSERT_EQ(shown->get_childCount(), 1);
    // The suffix is what instantiating adds to a name, so the holder shows a copy and not the
    // prefab itself.
    EXPECT_EQ(shown->GetChild(0)->get_gameObject()->get_name()->ToUtf8(), "First(Clone)");
    EXPECT_FLOAT_EQ(shown->GetChild(0)->get_localScale().x, 2.0f);
}

TEST_F(FeedingGamePlayerTest, FeedingsGrowTheCharacterUntilTheEighthPassesTheLargestSizeAndResets)
{
    ASSERT_NO_FATAL_FAILURE(StartGame({{"treat", 20}}, 10));
    // Each size is 1.1 times the one before, from the base size 3: 3 * 1.1 = 3.3, then 3.63, up to
    // 5.846 for the seventh. The eighth would be 6.431, above the limit of 6.
    const float sizes[] = {3.3f, 3.63f, 3.993f, 4.3923f, 4.83153f, 5.314683f, 5.846151f};
    for (float size : sizes)
    {
        game->OnItemFed(SlotObject(0));
        EXPECT_NEAR(game->scale, size, 1e-4f);
        // The next feeding would be ignored while this one is handled, and the body reaches its
        // size only at the end of the blend.
        ASSERT_TRUE(RunUntilIdle()) << size;
        EXPECT_NEAR(body->get_transform()->get_localScale().x, size, 1e-4f) << "blended to the size";
        EXPECT_NEAR(ProgressStore::GetFloat(String::FromUtf8(FeedingGame::kScaleKey), 0, ProgressStore::LocalStore, nullptr), size, 1e-4f);
    }
    // The target size falls back within the call, while the body is checked only after the blend.
    // Eight feedings from a stock of 20 leave the 12 checked last.
    game->OnItemFed(SlotObject(0));
    EXPECT_FLOAT_EQ(game->scale, 3.0f) << "6.431 is past 6";
    EXPECT_FALSE(game->prizeHolder->get_activeSelf()) << "a reveal without a prize shows none";
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_NEAR(body->get_transform()->get_localScale().x, 3.0f, 1e-4f) << "back to the base size";
    EXPECT_EQ(ProgressStore::GetItemCount(String::FromUtf8("treat")), 12);
}

TEST_F(FeedingGamePlayerTest, AFeedingWhileOneIsHandledConsumesNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartGame({{"treat", 5}}, 10));
    game->OnItemFed(SlotObject(0));
    // One repeat comes in the same frame and another five frames later, so both the start and the
    // middle of the handling are covered.
    game->OnItemFed(SlotObject(0));
    RunFrames(5);
    game->OnItemFed(SlotObject(0));
    EXPECT_EQ(ProgressStore::GetItemCount(String::FromUtf8("treat")), 4);
    EXPECT_EQ(ProgressStore::GetItemsUsed(), 11);
    // One growth step from 3; a second one would have given 3.63.
    EXPECT_NEAR(game->scale, 3.3f, 1e-4f);
    ASSERT_TRUE(RunUntilIdle());
    game->OnItemFed(SlotObject(0));
    EXPECT_EQ(ProgressStore::GetItemCount(String::FromUtf8("treat")), 3) << "fed again once handled";
}

TEST_F(FeedingGamePlayerTest, TheLastUnitOfAnItemRemovesItsSlotOnly)
{
    ASSERT_NO_FATAL_FAILURE(StartGame({{"apple", 1}, {"none", 0}, {"pear", 2}}, 10));
    ASSERT_EQ(tray->slots->get_Count(), 2) << "an item without stock has no slot";
    // Counts units and not slots: 1 + 0 + 2 = 3, spread over two slots.
    EXPECT_EQ(game->itemsLeft, 3);
    // Kept before the feeding, because index 0 belongs to the pear afterwards.
    Ref<ze::GameObject> apple = SlotObject(0);
    game->OnItemFed(apple);
    ASSERT_EQ(tray->slots->get_Count(), 1);
    EXPECT_EQ(tray->slots->get_Item(0)->get_Item()->stockKey->ToUtf8(), "pear");
    EXPECT_EQ(game->itemsLeft, 2);
    // The slot leaves the list within the call, but its object goes only at the end of the frame.
    // After that the kept reference tests as false.
    RunFrames(1);
    EXPECT_FALSE(apple) << "the slot's object is destroyed";
    EXPECT_EQ(ProgressStore::GetItemCount(String::FromUtf8("apple")), 0);
}

TEST_F(FeedingGamePlayerTest, AShotHittingTheGroundFasterThanThreeUnitsASecondMakesTheCharacterFlinchForHalfASecond)
{
    ASSERT_NO_FATAL_FAILURE(StartGame({{"treat", 5}}, 10));
    struct Case
    {
        const char* tag;
        float speed;
        bool flinches;
    };
    // The flinch comes last, since its expression would last into any case after it. The first
    // case has the tag but is too slow, the second is fast but lacks the tag.
    for (const Case& c : {Case{Game::kGroundTag, 2.9f, false}, Case{"", 10.0f, false}, Case{Game::kGroundTag, 3.5f, true}})
    {
        // A new shot for each case, because one that hits the ground is destroyed, even at 2.9
        // where nobody flinches.
        Ref<FeedShot> shot = Shot();
        Ref<ze::GameObject> shotObject = shot->get_gameObject();
        shot->OnCollisionEnter(HitOn(c.tag, c.speed));
        EXPECT_EQ(face->get_Expression(), c.flinches ? FeedingGame::kFlinch : FeedingGame::kNeutral) << c.tag << " " << c.speed;
        RunFrames(1);
        EXPECT_EQ(static_cast<bool>(shotObject), !*c.tag) << "a shot on the ground is gone";
    }
    // With the frame inside the loop this makes 25 frames, and 37 after the next wait. Half a
    // second must end between the two, which holds for a frame step from about 0.0135 to 0.02
    // seconds.
    RunFrames(24);
    EXPECT_EQ(face->get_Expression(), FeedingGame::kFlinch) << "still within half a second";
    RunFrames(12);
    EXPECT_EQ(face->get_Expression(), FeedingGame::kNeutral);

    game->OnItemFed(SlotObject(0));
    Shot()->OnCollisionEnter(HitOn(Game::kGroundTag, 10.0f));
    EXPECT_EQ(face->get_Expression(), FeedingGame::kChew) << "no flinch while a feeding is handled";
}

TEST_F(FeedingGamePlayerTest, AShotEnteringTheMouthTriggerFeedsItsItemOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartGame({{"treat", 5}}, 10));
    // The zone itself is given no game; owner and item travel on the shot.
    Ref<Game::FeedTargetZone> mouth = Object("Mouth")->AddComponent<Game::FeedTargetZone>();
    Ref<FeedShot> shot = Shot();
    Ref<ze::Collider> collider = shot->get_gameObject()->AddComponent<ze::BoxCollider>();
    mouth->OnTriggerEnter(collider);
    // The second entry must cost nothing: the stock goes from 5 to 4 and stays there.
    mouth->OnTriggerEnter(collider);
    EXPECT_EQ(ProgressStore::GetItemCount(String::FromUtf8("treat")), 4);
    EXPECT_FALSE(collider->get_enabled()) << "a fed shot stops colliding";
    mouth->OnTriggerEnter(Object("Other")->AddComponent<ze::BoxCollider>());
    EXPECT_EQ(m_Log.CountContaining("Exception"), 0u) << "an object without a shot is ignored";
}

TEST_F(FeedingGamePlayerTest, APressOnASlotAimsTheCharacterAndATrayResetCancelsTheDrag)
{
    ASSERT_NO_FATAL_FAILURE(StartGame({{"treat", 5}}, 10));
    Ref<Game::ItemTraySlot> slot = tray->slots->get_Item(0);
    // One press on the slot reaches the tray, which takes it as dragged, and the game, which turns
    // the face and stops the idle behaviour.
    slot->OnInputEvent(Game::InputEvent(Game::InputEvent::kPress, 10, 10, 0));
    EXPECT_TRUE(face->aiming);
    EXPECT_EQ(face->get_Expression(), FeedingGame::kAnticipation);
    EXPECT_EQ(tray->dragged.Get(), slot.Get()) << "the dragged slot follows the pointer";
    EXPECT_FALSE(game->idleEnabled);
    // Called on the game, yet it must also clear the tray's dragged slot, or that would go on
    // following the pointer.
    game->OnTrayReset(true);
    EXPECT_FALSE(face->aiming);
    EXPECT_EQ(face->get_Expression(), FeedingGame::kNeutral);
    EXPECT_FALSE(tray->dragged);
    EXPECT_TRUE(game->idleEnabled);
    game->OnItemDropped(slot, 0, 0, 0);
    EXPECT_FALSE(game->shotInFlight) << "no shot without the cameras to place it";
}
