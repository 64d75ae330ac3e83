// The sandbox level buttons in the player: the prices by tier (a key outside the table never
// affordable, a price the value table lacks no offer at all), the always-open second special level
// and the variant's first, the dialog two closed buttons share (each hands it its own price before
// it opens), the open and closed looks, and the confirm that spends only what the player has.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/KeyedValueTable.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/MenusTwo/LevelButton.h"
#include "Game/MenusTwo/SandboxLevelButton.h"
#include "Game/MenusTwo/SandboxLevels.h"
#include "Game/Tests/DirectorTestSupport.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/ProgressTestSupport.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "ScriptApi/Core/Transform.h"

namespace sandboxlevelbuttonplayertests
{
using Game::ProgressStore;
using Game::SandboxLevelButton;
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;

// SetUp makes the level collection, the dialog prefab and the screen, but no value table and no
// config. A test that needs prices calls SetPrices before it makes its buttons, since a button
// looks for its price as it starts.
class SandboxLevelButtonPlayerTest : public gametest::GamePlayerTest, public gametest::CatalogBuilder
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"SaveFileStoreHost"}, gametest::ScriptObject("Settings", "SaveFileStoreHost"))));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        ProgressStore::OpenStore(S(m_Bundle.File("progress.dat")));
        MakeCatalog();
        m_Data->sandboxLevels = managed::New<Game::SandboxLevels>();
        // The tests also use sandbox_05, sandbox_06 and sandbox_09, which are not in this
        // collection. The first two still have a price, because the price goes by the key and not
        // by the collection.
        for (const char* key : {"sandbox_01", "sandbox_02", "sandbox_free", "sandbox_special"})
        {
            Ref<Game::SandboxLevel> level = managed::New<Game::SandboxLevel>();
            level->key = S(key);
            level->starTotal = 5;
            // For sandbox_free this gives Sandbox/Scenesandbox_free_1. The stars test stores its
            // rating under Scenesandbox_free_rating, the last part of that path with _rating in
            // place of _1.
            level->path = S(std::string("Sandbox/Scene") + key + "_1");
            m_Data->sandboxLevels->levels->Add(level);
        }
        Ref<GameObject> dialogPrefab = GameObject::Create(S("SandboxDialog"));
        dialogPrefab->AddComponent<Game::ConfirmDialog>();
        dialogPrefab->SetActive(false);
        m_Data->sandboxDialogPrefab = dialogPrefab;
        Ref<Game::LevelContext> context = gametest::InactiveManager<Game::LevelContext>("Context");
        context->gameData = m_Data;
        Game::LevelContext::instance = context;
        screenObject = GameObject::Create(S("SandboxScreen"));
        screen = screenObject->AddComponent<Game::SandboxScreen>();
    }
    void TearDown() override
    {
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        Game::LevelContext::instance = nullptr;
        Game::SceneLoader::instance = nullptr;
        Game::SceneRefs::gameData = nullptr;
        Game::KeyedValueTable::instance = nullptr;
        // The dialog is static and belongs to the scene that has just quit. Left set, it would be
        // taken for the next test's dialog and break the check that a missing price makes none.
        SandboxLevelButton::sharedDialog = nullptr;
        SandboxLevelButton::priceTiers = nullptr;
        ProgressStore::Store = nullptr;
        Game::SaveFileStoreHost::sharedStore = nullptr;
    }
    // Makes a table with one row for each price tier, holding a single column with the price as
    // text. SetPrices(100, 250, 400) puts "100" in the first tier's row. A second call replaces
    // the whole table.
    void SetPrices(int a, int b, int c)
    {
        Ref<Game::KeyedValueTable> table = gametest::InactiveManager<Game::KeyedValueTable>("Values");
        table->rows = managed::New<Game::KeyedValueTable::Rows>();
        const int prices[3] = {a, b, c};
        for (int tier = 0; tier < 3; ++tier)
        {
            Ref<Game::KeyedValueRow::TextList> columns = managed::New<Game::KeyedValueRow::TextList>();
            columns->Add(S(SandboxLevelButton::kPriceColumn));
            Ref<Game::KeyedValueRow::TextList> values = managed::New<Game::KeyedValueRow::TextList>();
            values->Add(S(std::to_string(prices[tier])));
            table->rows->Add(S(SandboxLevelButton::kPriceIds[tier]),
                             managed::New<Game::KeyedValueRow>(S(SandboxLevelButton::kPriceIds[tier]), columns, values));
        }
        Game::KeyedValueTable::instance = table;
    }
    // A button under the screen with one open-look and two closed-look objects and a stars label.
    Ref<SandboxLevelButton> Button(const char* key)
    {
        // The looks, the label and the key are assigned after AddComponent but before the frame
        // runs, and the start-up in that frame uses them to choose the look, the stars and the
        // binding. The parent is set first because screenIsParent makes the button take its screen
        // from there.
        Ref<GameObject> object = GameObject::Create(S(std::string("Button_") + key));
        object->get_transform()->set_parent(screenObject->get_transform());
        object->AddComponent<Game::UiWidget>();
        Ref<SandboxLevelButton> button = object->AddComponent<SandboxLevelButton>();
        button->levelKey = S(key);
        button->screenIsParent = true;
        button->openLook = SandboxLevelButton::Objects::New(1);
        (*button->openLook)[0] = Look(object, "Open");
        button->closedLook = SandboxLevelButton::Objects::New(2);
        (*button->closedLook)[0] = Look(object, "ClosedA");
        (*button->closedLook)[1] = Look(object, "ClosedB");
        button->starsLabel = Look(object, "Stars")->AddComponent<ZelvoEngine::TextMesh>();
        RunFrames(1);
        return button;
    }
    // The child starts active, and Shown finds it again by its name, so the names under one button
    // must differ.
    static Ref<GameObject> Look(const Ref<GameObject>& parent, const char* name)
    {
        Ref<GameObject> child = GameObject::Create(S(name));
        child->get_transform()->set_parent(parent->get_transform());
        return child;
    }
    static std::string Stars(const Ref<SandboxLevelButton>& button) { return button->starsLabel->get_text()->ToUtf8(); }
    // Gives the name of the method that a press is bound to, or an empty string when the widget
    // has no binding or the binding has no name.
    static std::string Bound(const Ref<SandboxLevelButton>& button)
    {
        Ref<Game::UiBinding> binding = button->GetComponent<Game::UiWidget>()->get_Binding();
        return binding && binding->get_methodName() ? binding->get_methodName()->ToUtf8() : "";
    }
    // Reads the child's own active flag, which does not depend on whether its parents are active.
    static bool Shown(const Ref<SandboxLevelButton>& button, const char* child)
    {
        return button->get_transform()->Find(S(child))->get_gameObject()->get_activeSelf();
    }

    Ref<GameObject> screenObject;
    Ref<Game::SandboxScreen> screen;
};

TEST_F(SandboxLevelButtonPlayerTest, PricesComeByTierAndAKeyOutsideTheTableIsNeverAffordable)
{
    // Two answers stand for no price: INT_MAX for a key without a tier, including null, and -1 for
    // a key whose tier has no price in a table. The -1 case has to be checked before SetPrices
    // makes the table.
    EXPECT_EQ(SandboxLevelButton::GetUnlockPrice(nullptr), INT_MAX);
    EXPECT_EQ(SandboxLevelButton::GetUnlockPrice(S("elsewhere")), INT_MAX);
    EXPECT_EQ(SandboxLevelButton::GetUnlockPrice(S("sandbox_01")), -1) << "no value table: no price";
    SetPrices(100, 250, 400);
    // The keys 05 and 06 lie on either side of the border between the first and the second tier,
    // so a border moved by one would show here.
    EXPECT_EQ(SandboxLevelButton::GetUnlockPrice(S("sandbox_05")), 100);
    EXPECT_EQ(SandboxLevelButton::GetUnlockPrice(S("sandbox_06")), 250);
    EXPECT_EQ(SandboxLevelButton::GetUnlockPrice(S("sandbox_special")), 400);
    EXPECT_EQ(SandboxLevelButton::GetUnlockPrice(S("sandbox_free")), INT_MAX) << "the free level has no tier";
}

TEST_F(SandboxLevelButtonPlayerTest, TheSecondSpecialLevelIsAlwaysOpenAndShowsItsStarsOfTheTotal)
{
    // The rating is stored before the button is made, because the label is written as the button
    // starts.
    ProgressStore::Store->SetInt(S("Scenesandbox_free_rating"), 2);
    Ref<SandboxLevelButton> button = Button("sandbox_free");
    EXPECT_EQ(Bound(button), Game::SandboxScreen::kLevelChosenMessage);
    EXPECT_EQ(Stars(button), "2/5");
    EXPECT_FALSE(Shown(button, "ClosedA"));
    EXPECT_FALSE(Shown(button, "ClosedB"));
    EXPECT_TRUE(Shown(button, "Open"));
    EXPECT_TRUE(button->GetComponent<Game::NewBadge>()) << "never seen: marked new";

    Ref<Game::SandboxLevelButton> special = Button("sandbox_special");
    // Without a config the special level is not open, which gives the comparison for the variant
    // below.
    EXPECT_NE(Bound(special), Game::SandboxScreen::kLevelChosenMessage);
    Ref<Game::GameConfig> config = gametest::InactiveManager<Game::GameConfig>("Config");
    config->Data = managed::New<Game::GameConfigData>();
    config->Data->StringA = S("variant");
    Game::GameConfig::instance = config;
    // A new button is made for the same key, since the binding is chosen at start-up and the first
    // button has already been through its own.
    EXPECT_EQ(Bound(Button("sandbox_special")), Game::SandboxScreen::kLevelChosenMessage) << "the variant opens it too";
    // TearDown does not clear this instance, and a config left behind would open the special level
    // in later tests.
    Game::GameConfig::instance = nullptr;
}

TEST_F(SandboxLevelButtonPlayerTest, TwoClosedButtonsShareOneDialogAndEachHandsItItsOwnPriceBeforeItOpens)
{
    SetPrices(100, 250, 400);
    Ref<SandboxLevelButton> first = Button("sandbox_01");
    Ref<SandboxLevelButton> second = Button("sandbox_06");
    ASSERT_TRUE(SandboxLevelButton::sharedDialog);
    // The prefab is itself an object in the scene, named SandboxDialog, so the count goes by the
    // clone's name.
    EXPECT_EQ(CountObjectsNamed("SandboxDialog(Clone)"), 1) << "one dialog";
    EXPECT_EQ(Bound(first), SandboxLevelButton::kLockedPressedMessage);
    EXPECT_EQ(Stars(first), "0/5");
    EXPECT_FALSE(Shown(first, "Open")) << "closed look";
    EXPECT_TRUE(Shown(first, "ClosedA"));

    Ref<Game::ConfirmDialog> dialog = SandboxLevelButton::sharedDialog;
    // The prefab has no text, so one is attached to the clone before a press writes the price into
    // it.
    dialog->text = Look(dialog->get_gameObject(), "Text")->AddComponent<ZelvoEngine::TextMesh>();
    // The button made last is pressed first, and then the other. The text has to change from 250
    // to 100, and the confirm below then acts for sandbox_01, whose button was pressed last.
    second->OnLockedPressed();
    EXPECT_TRUE(dialog->get_Shown());
    EXPECT_EQ(dialog->text->get_text()->ToUtf8(), "Open this level for 250?");
    first->OnLockedPressed();
    EXPECT_EQ(dialog->text->get_text()->ToUtf8(), "Open this level for 100?");

    // One coin short of the price of 100. The confirm spends nothing but still closes the dialog.
    ProgressStore::SetCoins(99);
    dialog->onConfirm->Invoke();
    EXPECT_EQ(ProgressStore::GetCoins(), 99) << "not enough: nothing spent";
    EXPECT_FALSE(SandboxLevelButton::IsSandboxLevelOpen(S("sandbox_01")));
    EXPECT_FALSE(dialog->get_Shown());
    // A confirm that succeeds loads the scene again, so a loader that records its loads has to be
    // in place before the next one.
    Ref<directortest::DirectorSceneLoader> loader = GameObject::Create(S("Loader"))->AddComponent<directortest::DirectorSceneLoader>();
    Game::SceneLoader::instance = loader;
    ProgressStore::SetCoins(130);
    // The refused confirm closed the dialog, so the button is pressed again to open it. With 130
    // coins and a price of 100, 30 remain.
    first->OnLockedPressed();
    dialog->onConfirm->Invoke();
    EXPECT_EQ(ProgressStore::GetCoins(), 30);
    EXPECT_EQ(loader->loads.size(), 1u) << "the screen is made again";
    EXPECT_TRUE(SandboxLevelButton::IsSandboxLevelOpen(S("sandbox_01")));
    EXPECT_TRUE(Game::LevelButton::IsLevelOpenedByOffer(S("sandbox_01")));
}

TEST_F(SandboxLevelButtonPlayerTest, APriceTheTableLacksMakesNoOfferAndALevelTheCollectionLacksKeepsItsLooks)
{
    // SetPrices is not called in this test, so sandbox_02 has a tier but its price is -1. No
    // dialog is made and a press is bound to nothing.
    Ref<SandboxLevelButton> unpriced = Button("sandbox_02");
    EXPECT_FALSE(SandboxLevelButton::sharedDialog) << "no price, no offer";
    EXPECT_EQ(Bound(unpriced), "");
    ProgressStore::SetCoins(10);
    // The offer is built by hand, because the button makes none without a price. Simply
    // subtracting a cost of -1 would raise the coins from 10 to 11, so Confirm has to refuse it.
    Ref<Game::SandboxUnlockOffer> offer = managed::New<Game::SandboxUnlockOffer>();
    offer->levelKey = S("sandbox_02");
    offer->cost = -1;
    offer->shared = true;
    offer->Confirm();
    EXPECT_EQ(ProgressStore::GetCoins(), 10) << "a missing price pays the player nothing";
    EXPECT_FALSE(SandboxLevelButton::IsSandboxLevelOpen(S("sandbox_02")));

    // The key is not in the collection, so the button chooses neither look. The children stay
    // active as Look made them, and the stars label stays empty.
    Ref<SandboxLevelButton> stranger = Button("sandbox_09");
    EXPECT_TRUE(Shown(stranger, "Open"));
    EXPECT_TRUE(Shown(stranger, "ClosedA"));
    EXPECT_EQ(Stars(stranger), "");
}
}  // namespace sandboxlevelbuttonplayertests
