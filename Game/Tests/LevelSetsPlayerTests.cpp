// The level-set pages in the player: the episode catalogue and its set buttons, the star-gated set
// button with its coin offer (prices, the debug requirement, the confirm that spends once), the
// new-content highlight, the offer and message panels, the currency offer button, the content
// unlock panel, speech bubbles, the in-level counter and the star badge. Scenes are made in code.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/KeyedValueTable.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/ProgressKeys.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/SceneLoader.h"
#include "Game/MenusTwo/ContentUnlockPanel.h"
#include "Game/MenusTwo/CurrencyCounter.h"
#include "Game/MenusTwo/CurrencyOfferButton.h"
#include "Game/MenusTwo/EpisodeSetButton.h"
#include "Game/MenusTwo/LevelCounterLabel.h"
#include "Game/MenusTwo/LocalizedFormatLabel.h"
#include "Game/MenusTwo/LockedSetButton.h"
#include "Game/MenusTwo/MessagePanel.h"
#include "Game/MenusTwo/NewContentHighlight.h"
#include "Game/MenusTwo/SpeechBubbleButton.h"
#include "Game/MenusTwo/StarCountBadge.h"
#include "Game/MenusTwo/TotalProgressLabel.h"
#include "Game/Tests/DirectorTestSupport.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/MenuTestSupport.h"
#include "Game/Tests/ProgressTestSupport.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/LocalizationManager.h"
#include "Game/Utility/TextLabel.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Game/Utility/UiWidget.h"
#include "Runtime/Settings/BuildSettings.h"
#include "ScriptApi/Animation/AnimationClip.h"
#include "ScriptApi/Animation/AnimationState.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/MeshFilter.h"
#include "ScriptApi/Rendering/MeshRenderer.h"
#include "ScriptApi/Rendering/Screen.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace levelsetsplayertests
{
using Game::LockedSetButton;
using Game::ProgressStore;
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::TextMesh;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

std::string Text(const Ref<TextMesh>& mesh) { return mesh && mesh->get_text() ? mesh->get_text()->ToUtf8() : "<none>"; }

// The words of the locked sets as the demo's texts give them in English.
void InstallSetWords()
{
    // The words go into a manager made in code, and the static instance is pointed at it. Callers
    // have to do this before a button starts, because a button writes its labels in its first
    // frame and would find no words for them.
    Ref<Game::LocalizationManager> words = gametest::InactiveManager<Game::LocalizationManager>("Words");
    words->currentLanguage = String::FromUtf8("en");
    // The suffix after the last dot is the plural form. The missing-stars pair decides between "1
    // star missing" and "3 stars missing". Gems have the "other" form alone, so a test that shows
    // gems has to use counts that take it, as 3/10 does.
    for (const auto& [key, text] : {std::pair{"stars.progress.one", "{0}/{1} star"}, {"stars.progress.other", "{0}/{1} stars"},
                                    {"stars.missing.one", "{0} star missing"}, {"stars.missing.other", "{0} stars missing"},
                                    {"gems.progress.other", "{0}/{1} gems"}})
        words->texts->Add(String::FromUtf8(key), managed::New<Game::LocalizedText>(String::FromUtf8(text)));
    // The instance is static and outlives the test that set it, so both fixtures that call this
    // function put it back to null in TearDown.
    Game::LocalizationManager::instance = words;
}

// Gives each test a started player with a fresh store and a catalogue of two sets: "forest" with
// 12 stars and "gated" with 20. Labels such as "7/12" and "3/20" in the tests take their second
// number from here, so changing a total changes those expectations too.
class LevelSetsPlayerTest : public gametest::GamePlayerTest, public gametest::CatalogBuilder
{
protected:
    // The order matters: the player must be compiled and started before objects are made, and the
    // data, catalogue, loader and camera must be in place before a test makes a button, since a
    // button reads them when it starts.
    void SetUp() override
    {
        // A material for the badge and a half-second clip for the bubble, taken by the tests' objects.
        const std::string assetSources = R"({"name": "MaterialSource", "components": [{"class": "Transform"},
            {"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "badgeMaterial"}]}}]},
            {"name": "ClipSource", "components": [{"class": "Transform"}, )" + menutest::AnimationOf("bubbleClip") + "]}";
        // A fatal assertion inside a helper only returns from that helper. The macro makes SetUp
        // return as well, and GoogleTest then skips the test body but still runs TearDown.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"SaveFileStoreHost"}, gametest::ScriptObject("Settings", "SaveFileStoreHost") + "," + assetSources, {},
            menutest::PlainMaterial("badgeMaterial") + "," + menutest::MoveClip("bubbleClip", 0.5f))));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        // The store is opened on a file in the test's own bundle, after the scene's
        // SaveFileStoreHost has had a frame to run. Stars, coins and opened sets written by a test
        // therefore go to that file.
        ProgressStore::OpenStore(S(m_Bundle.File("progress.dat")));
        MakeCatalog();
        // AddEntry appends to m_Data->episodeCatalog, so the component has to be assigned before
        // the two calls below.
        m_Data->episodeCatalog = GameObject::Create(S("Catalog"))->AddComponent<Game::EpisodeCatalog>();
        AddEntry("forest", "levels/forest_3", 12);
        AddEntry("gated", "levels/canyon_2", 20);
        m_Data->unlockPanelPrefab = OfferPanelPrefab();
        // The companion has no content because its presence is what counts: with a null companion
        // prefab a locked button makes no offer panel, as the pricing test shows.
        m_Data->unlockPanelCompanionPrefab = GameObject::Create(S("Companion"));
        Game::SceneRefs::gameData = m_Data;
        Ref<Game::LevelContext> context = gametest::InactiveManager<Game::LevelContext>("Context");
        context->gameData = m_Data;
        Game::LevelContext::instance = context;
        loader = GameObject::Create(S("Loader"))->AddComponent<directortest::DirectorSceneLoader>();
        Game::SceneLoader::instance = loader;
        Ref<GameObject> cameraObject = GameObject::Create(S("MenuCamera"));
        // The camera stands away from the plane of the buttons. The highlight test reads this -20
        // again after the camera has moved to its focus, to see that the depth is kept.
        cameraObject->get_transform()->set_position(Vector3(0, 0, -20));
        camera = cameraObject->AddComponent<Game::MenuCamera>();
        page = GameObject::Create(S("Page"));
        selection = page->AddComponent<Game::EpisodeSelection>();
        selection->Catalog = m_Data->episodeCatalog;
        // A debug build lowers the requirement of a gated set to one star, which would open most
        // of the sets that the tests expect to be locked. Tests of the debug rule switch the flag
        // on themselves, and TearDown leaves it on.
        GetBuildSettings()->isDebugBuild = false;
        InstallSetWords();
    }
    // The application quits before the log is searched, so an exception logged during shutdown
    // fails the test too. The statics are cleared after that.
    void TearDown() override
    {
        GetBuildSettings()->isDebugBuild = true;
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        // These statics live as long as the process. One left set would hand the next test an
        // object from a game that has ended, so a test that sets a further static has to clear it
        // here or in its own body.
        Game::LevelContext::instance = nullptr;
        Game::SceneLoader::instance = nullptr;
        Game::SceneRefs::gameData = nullptr;
        Game::SceneRefs::gameplayDirector = nullptr;
        Game::KeyedValueTable::instance = nullptr;
        Game::GameConfig::instance = nullptr;
        Game::TypedEventHub<Game::CollectiblePicked>::handlers = nullptr;
        Game::InputRouter::instance = nullptr;
        Game::LocalizationManager::instance = nullptr;
        Game::TimeScaleControl::paused = false;
        Game::CurrencyCounter::ResetStatics();
        Game::MessagePanel::HiddenHandlerCache = nullptr;
        ProgressStore::Store = nullptr;
        Game::SaveFileStoreHost::sharedStore = nullptr;
    }

    // Appends without looking for an equal key, which the catalogue test uses to add a second
    // "forest". The one level carries the key as its name, so a rating stored under that name
    // counts for the set. With withLevel false the set has a total but nothing to start.
    void AddEntry(const char* key, const char* path, int32_t total, bool withLevel = true)
    {
        Ref<Game::EpisodeInfo> entry = managed::New<Game::EpisodeInfo>();
        entry->id = S(key);
        entry->resourcePath = S(path);
        entry->totalCount = total;
        if (withLevel)
        {
            Ref<Game::LevelInfo> level = managed::New<Game::LevelInfo>();
            level->name = S(key);
            entry->entries->Add(level);
        }
        m_Data->episodeCatalog->Entries->Add(entry);
    }
    static Ref<GameObject> Child(const Ref<GameObject>& parent, const char* name)
    {
        Ref<GameObject> child = GameObject::Create(S(name));
        child->get_transform()->set_parent(parent->get_transform());
        return child;
    }
    // The renderer is added before the text, which matches the order of components that the scene
    // test writes in its scene file.
    static Ref<TextMesh> MeshChild(const Ref<GameObject>& parent, const char* name)
    {
        Ref<GameObject> child = Child(parent, name);
        child->AddComponent<ZelvoEngine::MeshRenderer>();
        return child->AddComponent<TextMesh>();
    }
    // The offer panel prefab: inactive, with its four children.
    static Ref<GameObject> OfferPanelPrefab()
    {
        // Active like a prefab asset, so that its copies wake when they are made.
        Ref<GameObject> prefab = GameObject::Create(S("OfferPanel"));
        // The icon sleeps: without an atlas its sprite would fail to build.
        Ref<GameObject> icon = Child(prefab, Game::UnlockOfferPanel::kIconChild);
        icon->SetActive(false);
        icon->AddComponent<Game::AtlasSprite>();
        for (const char* name : {Game::UnlockOfferPanel::kRequirementChild, Game::UnlockOfferPanel::kPriceChild,
                                 Game::UnlockOfferPanel::kPriceShadowChild})
            MeshChild(prefab, name);
        // The panel component is added after its children, so that they are already there for it
        // to find.
        prefab->AddComponent<Game::UnlockOfferPanel>();
        return prefab;
    }
    // Makes a table of one row with one column, "price". The price is passed as text, as the table
    // stores it, and kind picks the key from kUnitPriceKeys, so it must be a valid index there.
    // Every call replaces the whole table, so a price set earlier for another kind is gone.
    void SetUnitPrice(int32_t kind, const std::string& price)
    {
        Ref<Game::KeyedValueTable> table = gametest::InactiveManager<Game::KeyedValueTable>("Values");
        table->rows = managed::New<Game::KeyedValueTable::Rows>();
        Ref<Game::KeyedValueRow::TextList> columns = managed::New<Game::KeyedValueRow::TextList>();
        columns->Add(S("price"));
        Ref<Game::KeyedValueRow::TextList> values = managed::New<Game::KeyedValueRow::TextList>();
        values->Add(S(price));
        Ref<String> key = S(LockedSetButton::kUnitPriceKeys[kind]);
        table->rows->Add(key, managed::New<Game::KeyedValueRow>(key, columns, values));
        Game::KeyedValueTable::instance = table;
    }
    // A star-gated set button on the page; it starts in the next frame.
    // With an effect, its visual is the inactive child "Glow" of the child "Effect".
    Ref<LockedSetButton> SetButton(const char* setName, int32_t kind, bool withHighlight = false, bool withEffect = false,
                                   int32_t required = LockedSetButton::kRequiredCount, Ref<GameObject> bubble = nullptr)
    {
        Ref<GameObject> object = Child(page, setName);
        // The bubble is hung under the button before the button component exists, so that the
        // button finds it among its children when it starts and can give it its words.
        if (bubble)
            bubble->get_transform()->set_parent(object->get_transform());
        object->AddComponent<Game::UiWidget>();
        Child(object, Game::EpisodeSetButton::kPlateChild);
        Ref<GameObject> prices = Child(object, LockedSetButton::kPriceGroupChild);
        MeshChild(prices, "PriceText");
        Child(object, Game::NewContentHighlight::kNewMarkChild);
        Ref<LockedSetButton> button = object->AddComponent<LockedSetButton>();
        // The fields are filled in after AddComponent and before the frame at the end, in which
        // the button starts and reads them. Setting them after this helper returns would be too
        // late for the labels and the offer. The children looked up by name have to exist by then
        // as well.
        button->SetName = S(setName);
        button->CounterKind = kind;
        button->RequiredCount = required;
        button->ProgressLabel = MeshChild(object, "Progress");
        button->RequirementLabel = MeshChild(object, "Requirement");
        if (withHighlight)
            object->AddComponent<Game::NewContentHighlight>();
        if (withEffect)
        {
            Ref<GameObject> effect = Child(object, "Effect");
            effect->AddComponent<Game::HighlightEffect>()->Visual = Child(effect, "Glow");
            effect->get_transform()->Find(S("Glow"))->get_gameObject()->SetActive(false);
        }
        // Callers get a button that has already started, with its labels written and its press
        // bound. Each call also moves the whole scene on by a frame, which matters to tests that
        // count frames.
        RunFrames(1);
        return button;
    }
    // Null covers several cases: no binding, a binding without a target, or a press that goes to
    // something other than an offer, such as the page or a hint. A test that expects null
    // therefore says that a press opens no offer, not that it does nothing.
    static Ref<Game::UnlockOfferPanel> OfferOf(const Ref<LockedSetButton>& button)
    {
        Ref<Game::UiBinding> binding = button->GetComponent<Game::UiWidget>()->get_Binding();
        return binding && binding->get_target() ? binding->get_target()->GetComponent<Game::UnlockOfferPanel>() : nullptr;
    }
    // Takes any component, because the widget is looked up on the object it sits on; that object
    // must have a UiWidget. An unbound widget gives "", so "" is the expected value for a button
    // whose press does nothing.
    static std::string Bound(const Ref<ZelvoEngine::Component>& button)
    {
        Ref<Game::UiBinding> binding = button->GetComponent<Game::UiWidget>()->get_Binding();
        return binding && binding->get_methodName() ? binding->get_methodName()->ToUtf8() : "";
    }
    // Reads the text itself and not whether the price group is visible. A price that was never
    // written reads as "", which is what the tests expect of a set without an offer.
    static std::string PriceShown(const Ref<LockedSetButton>& button)
    {
        return Text(button->PriceGroup->Find(S("PriceText"))->GetComponent<TextMesh>());
    }
    // Looks at the child's own flag, so a child that is on under an inactive parent still counts
    // as active. A null child gives false, the same as a hidden one.
    static bool Active(const Ref<Transform>& child) { return child && child->get_gameObject()->get_activeSelf(); }

    // Keeps a list of the loads asked for, as pairs of scene name and scene kind, so that a test
    // can count them and look at where they lead.
    Ref<directortest::DirectorSceneLoader> loader;
    Ref<Game::MenuCamera> camera;
    Ref<GameObject> page;
    Ref<Game::EpisodeSelection> selection;
};

// ---- catalogue ----

TEST_F(LevelSetsPlayerTest, DisplayNamesComeFromThePathAndAreKeptOnceAsked)
{
    // The name is what follows the last slash, cut at the last underscore: "levels/forest_3" gives
    // "forest". The "x_y_z" entry below, which gives "x_y", shows that the cut is at the last
    // underscore and not at the first.
    Ref<Game::EpisodeInfo> forest = m_Data->episodeCatalog->FindEntry(S("forest"));
    ASSERT_TRUE(forest);
    EXPECT_EQ(forest->GetDisplayName()->ToUtf8(), "forest");
    // The path is changed after the first question. "forest" again instead of "other" shows that
    // the name is worked out once per entry, so code that changes a path later will not see a new
    // name.
    forest->resourcePath = S("levels/other_1");
    EXPECT_EQ(forest->GetDisplayName()->ToUtf8(), "forest") << "kept";
    AddEntry("nested", "x_y_z", 1);
    EXPECT_EQ(selection->GetDisplayName(S("nested"))->ToUtf8(), "x_y");
    EXPECT_EQ(selection->GetDisplayName(S("missing"))->ToUtf8(), Game::EpisodeSelection::kDefaultDisplayName);

    // Equal keys are allowed in the list and the search stops at the first, so an entry added
    // later under a used key is not reached through FindEntry.
    AddEntry("forest", "levels/second_1", 1);
    EXPECT_TRUE(m_Data->episodeCatalog->FindEntry(S("forest")) == forest) << "the first of two equal keys";
    EXPECT_FALSE(m_Data->episodeCatalog->FindEntry(S("FOREST"))) << "ordinal";
}

TEST_F(LevelSetsPlayerTest, ASetButtonShowsItsCountsAndSendsItsKeyToThePage)
{
    // The row is needed because the button looks for the page on its grandparent: button, row,
    // page.
    Ref<GameObject> row = Child(page, "Row");
    Ref<GameObject> object = Child(row, "ForestButton");
    object->AddComponent<Game::UiWidget>();
    Ref<GameObject> plate = Child(object, Game::EpisodeSetButton::kPlateChild);
    Ref<GameObject> lock = Child(object, Game::EpisodeSetButton::kLockChild);
    Ref<Game::EpisodeSetButton> button = object->AddComponent<Game::EpisodeSetButton>();
    button->Key = S("forest");
    button->CountLabel = MeshChild(object, "Count");
    // Stored before the frame in which the button starts and writes its label. The count is read
    // under the CollectibleCountKey of the set, and the 12 comes from the catalogue entry.
    ProgressStore::SetInt(ProgressStore::CollectibleCountKey(S("forest")), 7, ProgressStore::LocalStore);
    RunFrames(1);

    EXPECT_TRUE(button->Selection == selection) << "the grandparent's page";
    EXPECT_EQ(Text(button->CountLabel), "7/12");
    EXPECT_FALSE(lock->get_activeSelf());
    EXPECT_TRUE(plate->get_transform()->get_parent() == row->get_transform()) << "the plate no longer scales with the button";
    Ref<Game::UiBinding> binding = object->GetComponent<Game::UiWidget>()->get_Binding();
    // The press sends the page's select message with the set's key as its first argument, so one
    // handler on the page serves the buttons of all sets.
    EXPECT_EQ(Bound(button), Game::EpisodeSelection::kSelectMessage);
    EXPECT_EQ(binding->GetArgument<Ref<String>>(0)->ToUtf8(), "forest");

    // A button whose parent has no parent is on no page.
    Ref<GameObject> loose = Child(page, "Loose");
    // Here the page is the direct parent, and it does carry an EpisodeSelection. The button still
    // finds none, since it asks the grandparent and the page has no parent. Without a page it
    // leaves its press unbound.
    loose->AddComponent<Game::UiWidget>();
    Ref<Game::EpisodeSetButton> looseButton = loose->AddComponent<Game::EpisodeSetButton>();
    looseButton->Key = S("forest");
    RunFrames(1);
    EXPECT_FALSE(looseButton->Selection);
    EXPECT_EQ(Bound(looseButton), "");
}

TEST_F(LevelSetsPlayerTest, ThePageStartsASetByItsDisplayNameInTheGameplayScene)
{
    // This fills in where the level comes from and which scene to return to, taken from the scene
    // loaded at this moment. It runs before StartEntry, which then adds the level name and asks
    // for the load.
    selection->SelectAsLevelSource();
    Ref<Game::LevelContext> context = Game::LevelContext::instance;
    EXPECT_EQ(context->levelSource, static_cast<int32_t>(Game::LevelSource::SandboxLevel));
    EXPECT_EQ(context->returnScene->ToUtf8(), ZelvoEngine::Application::get_loadedLevelName()->ToUtf8());
    selection->StartEntry(S("forest"));
    EXPECT_EQ(context->levelName->ToUtf8(), "forest");
    // An assertion and not an expectation, because the next lines read the first load and an empty
    // list has none.
    ASSERT_EQ(loader->loads.size(), 1u);
    EXPECT_EQ(loader->loads[0].first, Game::SceneLoader::kLevelSceneName);
    EXPECT_EQ(loader->loads[0].second, static_cast<int32_t>(Game::SceneKind::Level));
}

// ---- star-gated sets ----

TEST_F(LevelSetsPlayerTest, TheOfferPricesTheMissingStarsAtTheUnitPriceOrFifty)
{
    // Counter A belongs to CounterKind 0. With 7 of the default 10 stars, 3 are missing, so the
    // fallback unit of 50 gives 150, and the unit of 30 set further down gives 90.
    for (int i = 0; i < 7; ++i)
        ProgressStore::IncrementCounterA();
    Ref<LockedSetButton> fallback = SetButton("gated", 0);
    EXPECT_EQ(fallback->RequiredCount, 10);
    EXPECT_EQ(PriceShown(fallback), "150") << "no unit price stored: 50 a star";
    EXPECT_EQ(Text(fallback->RequirementLabel), "7/10 stars");
    EXPECT_FALSE(Active(fallback->OpenPlate));
    Ref<Game::UnlockOfferPanel> panel = OfferOf(fallback);
    ASSERT_TRUE(panel) << "a press opens the offer";
    EXPECT_EQ(Bound(fallback), LockedSetButton::kOpenPanelMessage);
    EXPECT_EQ(panel->Price, 150);
    // The panel's kind is not the button's: CounterKind 0, the stars, becomes ForKindA 1, while
    // ForKindA 0 writes gems in the offer panel test.
    EXPECT_EQ(panel->ForKindA, 1);
    EXPECT_EQ(panel->Have, 7);
    EXPECT_EQ(panel->Required, 10);
    // The panel is made and filled when the button starts and stays hidden until a press opens it,
    // so its fields can be read here without a press.
    EXPECT_FALSE(panel->IsShown);
    EXPECT_EQ(Text(panel->RequirementMesh), "7/10 stars");
    EXPECT_EQ(Text(panel->PriceMesh), "150");
    EXPECT_EQ(panel->get_transform()->get_position().z, -10.0f);

    SetUnitPrice(0, "30");
    // A new button is made because the unit price is read when a button starts.
    EXPECT_EQ(PriceShown(SetButton("gated", 0)), "90");

    // Without the companion prefab there is no panel, but the price still shows.
    m_Data->unlockPanelCompanionPrefab = nullptr;
    // The price group on the button is filled independently of the panel, so a null panel does not
    // leave the price blank.
    Ref<LockedSetButton> bare = SetButton("gated", 0);
    EXPECT_FALSE(OfferOf(bare));
    EXPECT_EQ(PriceShown(bare), "90");
}

TEST_F(LevelSetsPlayerTest, PricesThatAreNoPriceMakeNoOffer)
{
    struct Case
    {
        const char* unit;
        int32_t have;
    };
    // A unit price past what a price holds; a counter stored below zero that takes the missing stars past it.
    for (const Case& c : {Case{"2147483647", 0}, Case{"300000000", -2147483647}})
    {
        SCOPED_TRACE(c.unit);
        // The two rows overflow at different steps. For the first, 10 missing stars times
        // 2147483647 is far past a 32-bit integer. For the second, the missing count itself is too
        // large: 10 - (-2147483647) is 2147483657, ten more than the type holds, so the
        // subtraction has to be guarded as well as the product.
        SetUnitPrice(0, c.unit);
        // The counter's key is written directly, as incrementing could not bring the count below
        // zero.
        ProgressStore::SetInt(Game::ProgressKeys::KeyText(Game::ProgressKeys::kCounterAKey), c.have, ProgressStore::LocalStore);
        Ref<LockedSetButton> button = SetButton("gated", 0);
        EXPECT_FALSE(OfferOf(button)) << "the price overflows: no offer, never a negative price";
        EXPECT_EQ(PriceShown(button), "");
    }
    // The arguments are required, held and unit price, so this is 3 missing stars at 50. The -1 in
    // the next line is the answer for "no price"; callers have to test for it before they show or
    // spend anything.
    EXPECT_EQ(LockedSetButton::PriceFor(10, 7, -5), 150) << "a negative unit falls back to 50";
    EXPECT_EQ(LockedSetButton::PriceFor(10, 12, 30), -1) << "nothing missing";

    // A confirm of an offer of no price spends nothing and opens nothing.
    ProgressStore::SetCoins(100);
    // The closure is built by hand, because a button makes no offer for such a price and there
    // would be nothing to press.
    Ref<Game::UnlockConfirmClosure> confirm = managed::New<Game::UnlockConfirmClosure>();
    confirm->Offer = managed::New<Game::UnlockOfferData>();
    confirm->Offer->SetName = S("gated");
    // Taking -40 from 100 coins would leave 140. CanAfford is made to answer true, so the price
    // itself is what has to stop the confirm.
    confirm->Offer->Price = -40;
    confirm->Offer->CanAfford = Game::PopupPanel::Condition::FromCallable(&confirm, [] { return true; });
    confirm->Dialog = Ref<GameObject>(managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(m_Data->unlockPanelPrefab.Get())))
                          ->GetComponent<Game::UnlockOfferPanel>();
    confirm->Confirm();
    EXPECT_EQ(ProgressStore::GetCoins(), 100);
    EXPECT_FALSE(ProgressStore::IsLevelSetOpen(S("gated")));
    EXPECT_TRUE(loader->loads.empty());
}

TEST_F(LevelSetsPlayerTest, EnoughStarsOrAPurchaseOpenTheSetAndADebugBuildNeedsOneStar)
{
    // In a debug build one star is enough, and the single increment of counter B below supplies it
    // for the set of kind 1.
    GetBuildSettings()->isDebugBuild = true;
    ProgressStore::IncrementCounterB();
    // The open set counts the stars held in its levels, not what is stored under its own name.
    ProgressStore::SetInt(ProgressStore::CollectibleCountKey(S("canyon")), 4, ProgressStore::LocalStore);
    // "gated" is the name of the set's one level, so its rating of 3 gives "3/20"; the 4 stored
    // under the display name "canyon" would give "4/20". A plain episode button differs here: it
    // reads its count under CollectibleCountKey.
    ProgressStore::SetInt(S(std::string("gated") + Game::ProgressKeys::kRatingSuffix), 3, ProgressStore::LocalStore);
    Ref<LockedSetButton> open = SetButton("gated", 1);
    EXPECT_EQ(open->RequiredCount, 1);
    EXPECT_TRUE(Active(open->OpenPlate));
    EXPECT_FALSE(Active(open->PriceGroup));
    EXPECT_EQ(Text(open->ProgressLabel), "3/20");
    EXPECT_EQ(Bound(open), Game::EpisodeSelection::kSelectMessage);
    // SetButton was not asked for a highlight, so the component was added by the button itself, on
    // finding that this open set has not been shown as new yet.
    EXPECT_TRUE(open->GetComponent<Game::NewContentHighlight>()) << "new content on its first showing";

    GetBuildSettings()->isDebugBuild = false;
    // The purchase is kept in the store under the set's key, apart from the star counters, so it
    // opens the set at 0 of 10 stars.
    ProgressStore::SetLevelSetOpen(S("forest"), true);
    Ref<LockedSetButton> bought = SetButton("forest", 0);
    EXPECT_TRUE(Active(bought->OpenPlate)) << "bought with coins: open at 0 stars";
    EXPECT_EQ(Text(bought->ProgressLabel), "0/12");

    // An open set of no levels starts nothing (an empty level scene has no way out); its bubble says so.
    AddEntry("empty", "levels/empty_1", 3, false);
    ProgressStore::SetLevelSetOpen(S("empty"), true);
    // A bubble watches the input states for a touch that closes it. One state with nothing held is
    // enough to keep it open while the test reads it.
    Ref<Game::InputRouter> router = gametest::InactiveManager<Game::InputRouter>("Router");
    router->states = managed::New<managed::List<Ref<Game::InputState>>>();
    router->states->Add(managed::New<Game::InputState>());
    Game::InputRouter::instance = router;
    Ref<GameObject> bubbleObject = GameObject::Create(S("Bubble"));
    bubbleObject->AddComponent<ZelvoEngine::Animation>();
    MeshChild(Child(bubbleObject, Game::SpeechBubble::kBodyChild), Game::SpeechBubble::kTextChild);
    Ref<Game::SpeechBubble> bubble = bubbleObject->AddComponent<Game::SpeechBubble>();
    Ref<LockedSetButton> empty = SetButton("empty", 0, false, false, LockedSetButton::kRequiredCount, bubbleObject);
    EXPECT_TRUE(Active(empty->OpenPlate));
    // The set is open, yet its press stays unbound: open and playable are separate questions, and
    // the button asks both.
    EXPECT_EQ(Bound(empty), "");
    EXPECT_EQ(bubble->Text->ToUtf8(), LockedSetButton::kNoLevelsText);
}

TEST_F(LevelSetsPlayerTest, AnAuthoredRequirementGatesTheSetAndItsBubbleTellsTheStarsMissing)
{
    Ref<Game::InputRouter> router = gametest::InactiveManager<Game::InputRouter>("Router");
    router->states = managed::New<managed::List<Ref<Game::InputState>>>();
    router->states->Add(managed::New<Game::InputState>());
    Game::InputRouter::instance = router;
    GetBuildSettings()->isDebugBuild = false;
    ProgressStore::IncrementCounterA();
    ProgressStore::IncrementCounterA();
    // Two stars are held in all rows. Requiring 3 leaves 1 missing at 50 coins, and requiring 5
    // leaves 3 at 50, so 150. An authored 0 counts as not set and falls back to 10: 8 missing,
    // 400. Requiring 2 opens the set, since reaching the count is enough, and then requirement,
    // price and bubble stay empty.
    struct Case
    {
        int32_t required;
        bool open;
        const char* requirement;
        const char* price;
        const char* bubble;
    };
    // The bubble's words take the form its count needs.
    const Case cases[] = {{3, false, "2/3 stars", "50", "1 star missing"},
                          {5, false, "2/5 stars", "150", "3 stars missing"},
                          {0, false, "2/10 stars", "400", "8 stars missing"},
                          {2, true, "", "", ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.required);
        Ref<GameObject> bubbleObject = GameObject::Create(S("Bubble"));
        bubbleObject->AddComponent<ZelvoEngine::Animation>();
        Ref<TextMesh> words = MeshChild(Child(bubbleObject, Game::SpeechBubble::kBodyChild), Game::SpeechBubble::kTextChild);
        words->get_gameObject()->AddComponent<Game::TextLabel>();
        Ref<Game::SpeechBubble> bubble = bubbleObject->AddComponent<Game::SpeechBubble>();
        Ref<LockedSetButton> button = SetButton("gated", 0, false, false, c.required, bubbleObject);
        EXPECT_EQ(button->RequiredCount, c.required > 0 ? c.required : LockedSetButton::kRequiredCount);
        EXPECT_EQ(Active(button->OpenPlate), c.open);
        EXPECT_EQ(Text(button->RequirementLabel), c.requirement);
        EXPECT_EQ(PriceShown(button), c.price);
        // The bubble does not show its words in the frame in which it gets them, so the test gives
        // it two more frames.
        RunFrames(2);
        // A bubble that has not shown its text counts as "", which is how the row of the open set
        // expects no hint.
        EXPECT_EQ(bubble->TextShown ? Text(words) : "", c.bubble) << "shown once the bubble is up";
        // The bubble is a child of the button and goes with it, so the next row starts with no
        // button or bubble of this one on the page.
        ZelvoEngine::Object::DestroyImmediate(button->get_gameObject().Get());
    }
    GetBuildSettings()->isDebugBuild = true;
    // The debug rule comes after the authored value and replaces it: 3 was set, 1 is used.
    EXPECT_EQ(SetButton("gated", 0, false, false, 3)->RequiredCount, 1) << "a debug build needs one star whatever is authored";
}

TEST_F(LevelSetsPlayerTest, ASetOfNoCounterIsLockedWithAnEmptyNounAndOffersNothing)
{
    // A star and a stored purchase are both given, so that either would open the set if its kind
    // had a counter. Kind 2 has none: the count reads 0 whatever is held, and no noun follows
    // "0/10".
    ProgressStore::IncrementCounterA();
    ProgressStore::SetLevelSetOpen(S("gated"), true);
    Ref<LockedSetButton> button = SetButton("gated", 2);
    EXPECT_FALSE(Active(button->OpenPlate)) << "never open, bought or not";
    EXPECT_EQ(Text(button->RequirementLabel), "0/10");
    EXPECT_FALSE(OfferOf(button)) << "buying it could never open it";
}

TEST_F(LevelSetsPlayerTest, ConfirmingSpendsOnceOpensTheSetAndReloadsTheScene)
{
    for (int i = 0; i < 7; ++i)
        ProgressStore::IncrementCounterA();
    Ref<LockedSetButton> button = SetButton("gated", 0);
    Ref<Game::UnlockOfferPanel> panel = OfferOf(button);
    ASSERT_TRUE(panel);
    // The offer costs 3 missing stars at 50, so 149 is the largest amount that must still be
    // refused.
    ProgressStore::SetCoins(149);
    panel->Open();
    // Plays the press of the panel's confirm. The handler was attached when the button made the
    // offer, and it reads the coins now, not at that time.
    panel->RaiseActivated();
    EXPECT_EQ(ProgressStore::GetCoins(), 149) << "one short: nothing spent";
    EXPECT_TRUE(panel->IsShown) << "the panel stays up: it says the coins are short (the demo's golden frames show it)";
    EXPECT_TRUE(loader->loads.empty());

    ProgressStore::SetCoins(200);
    // 2 is the state of a set whose highlight has already run. The purchase has to put it back to
    // 0, or the set would open without being shown as new.
    ProgressStore::SetNotice(LockedSetButton::ShownStateKey(S("gated")), 2);
    panel->Open();
    panel->RaiseActivated();
    EXPECT_EQ(ProgressStore::GetCoins(), 50);
    EXPECT_TRUE(ProgressStore::IsLevelSetOpen(S("gated")));
    EXPECT_EQ(ProgressStore::GetNotice(LockedSetButton::ShownStateKey(S("gated"))), 0) << "highlighted as new next time";
    EXPECT_EQ(loader->loads.size(), 1u) << "the scene loads again";

    // The offer is still attached to the panel, so a second press reaches the same handler. The 50
    // coins left could not pay 150 anyway; what tells this path from the refusal above is that the
    // panel closes instead of staying up.
    panel->Open();
    panel->RaiseActivated();
    EXPECT_EQ(ProgressStore::GetCoins(), 50) << "the second confirm finds the set open";
    EXPECT_FALSE(panel->IsShown);
    EXPECT_EQ(loader->loads.size(), 1u);

    // Stands in for the button that the reloaded scene would make. It has nothing but the store to
    // learn from, so it shows that the purchase was written there.
    Ref<LockedSetButton> reloaded = SetButton("gated", 0);
    EXPECT_TRUE(Active(reloaded->OpenPlate)) << "open with 7 stars after the purchase";
}

TEST_F(LevelSetsPlayerTest, WithTheStringSwitchOnALockedSetOnlyShowsItsHint)
{
    Ref<Game::GameConfig> config = gametest::InactiveManager<Game::GameConfig>("Config");
    config->Data = managed::New<Game::GameConfigData>();
    // The switch is a string setting that counts as on when it equals kStringALiteral. It has to
    // be in place before the button starts, since that is when the button chooses between offer
    // and hint.
    config->Data->StringA = String::New(Game::GameConfig::kStringALiteral);
    Game::GameConfig::instance = config;
    Ref<GameObject> object = Child(page, "gated");
    Ref<Game::UiWidget> widget = object->AddComponent<Game::UiWidget>();
    // Set to true so that the test can see the button clear it when it binds the hint.
    widget->suppressPressChain = true;
    Ref<Game::SpeechBubbleButton> hint = object->AddComponent<Game::SpeechBubbleButton>();
    // This object has no plate, price group, progress label or new mark, so the button has to cope
    // with each of them missing. RequiredCount is not set either, and the default of 10 applies.
    Ref<LockedSetButton> button = object->AddComponent<LockedSetButton>();
    button->SetName = S("gated");
    button->RequirementLabel = MeshChild(object, "Requirement");
    ProgressStore::IncrementCounterA();
    ProgressStore::IncrementCounterA();
    RunFrames(1);
    EXPECT_EQ(Text(button->RequirementLabel), "2/10 stars");
    EXPECT_EQ(Bound(button), Game::SpeechBubbleButton::kClickMessage) << "a press shows the hint";
    // The hint is on the button's own object, so the press is bound to that object and not to the
    // page.
    EXPECT_TRUE(widget->get_Binding()->get_target() == object);
    EXPECT_FALSE(widget->suppressPressChain);
    EXPECT_FALSE(OfferOf(button)) << "no coin offer";
    // Counts the copies in the scene: the panel was not even made, which the null from OfferOf
    // alone would not prove.
    EXPECT_EQ(CountObjectsNamed("OfferPanel(Clone)"), 0);
}

// ---- new content highlight ----

TEST_F(LevelSetsPlayerTest, TheHighlightWaitsForTheCameraFocusesAndRunsOnce)
{
    // The camera is busy before the button starts, so the highlight has to wait from its first
    // frame on.
    camera->ready = false;
    // A position away from the origin makes the move visible: the focus is the page, and the
    // camera's x must become 4.
    page->get_transform()->set_position(Vector3(4, 2, 0));
    // An open set that was not shown before is what makes the button add the highlight.
    ProgressStore::SetLevelSetOpen(S("gated"), true);
    Ref<LockedSetButton> button = SetButton("gated", 0, false, true);
    Ref<GameObject> glow = button->get_transform()->Find(S("Effect/Glow"))->get_gameObject();
    Ref<String> key = LockedSetButton::ShownStateKey(S("gated"));
    RunFrames(1);
    ASSERT_TRUE(button->GetComponent<Game::NewContentHighlight>());

    RunFrames(60);
    EXPECT_FALSE(camera->focus) << "no focus while the camera is busy";
    camera->ready = true;
    RunFrames(2);
    EXPECT_TRUE(camera->focus == page->get_transform()) << "the button's parent, without a focus target";
    EXPECT_EQ(camera->get_transform()->get_position().x, 4.0f);
    EXPECT_EQ(camera->get_transform()->get_position().z, -20.0f);
    EXPECT_EQ(ProgressStore::GetNotice(key), 0) << "half a second first";
    camera->ready = false;
    // At 60 frames a second, 40 frames are about 0.67 seconds, longer than the half second of
    // waiting. The state staying at 0 is therefore due to the busy camera, which is asked a second
    // time after the wait.
    RunFrames(40);
    EXPECT_EQ(ProgressStore::GetNotice(key), 0) << "waits for the camera again";
    EXPECT_FALSE(glow->get_activeSelf());
    camera->ready = true;
    RunFrames(2);
    // The state is written together with the start of the effect and not when the highlight is
    // added, so a scene left during the wait shows the highlight again next time.
    EXPECT_EQ(ProgressStore::GetNotice(key), 2);
    EXPECT_TRUE(glow->get_activeSelf()) << "the effect played";

    // Shown: the next showing adds no highlight.
    Ref<LockedSetButton> again = SetButton("gated", 0);
    EXPECT_FALSE(again->GetComponent<Game::NewContentHighlight>());
}

TEST_F(LevelSetsPlayerTest, AShownSetButtonIsResetAndHighlightedOnItsNextStart)
{
    Ref<String> key = LockedSetButton::ShownStateKey(S("gated"));
    // The set is marked as shown while its button carries a highlight component from the start.
    // The highlight then does not run; it puts the state back to 0, and the button made next runs
    // it.
    ProgressStore::SetNotice(key, 2);
    ProgressStore::SetLevelSetOpen(S("gated"), true);
    Ref<LockedSetButton> button = SetButton("gated", 0, true);
    RunFrames(60);
    EXPECT_FALSE(camera->focus) << "no coroutine";
    EXPECT_EQ(ProgressStore::GetNotice(key), 0) << "reset";
    EXPECT_FALSE(button->get_transform()->Find(S(Game::NewContentHighlight::kNewMarkChild))->get_gameObject()->get_activeSelf());

    Ref<LockedSetButton> next = SetButton("gated", 0);
    ASSERT_TRUE(next->GetComponent<Game::NewContentHighlight>());
    // The camera is ready here, so 40 frames cover the half-second wait and the state goes from 0
    // back to 2.
    RunFrames(40);
    EXPECT_EQ(ProgressStore::GetNotice(key), 2) << "highlighted again";

    // An episode set button already shown starts nothing.
    camera->focus = nullptr;
    // An episode button keeps its state under StateKeyOf. Unlike the gated set above, a state of 2
    // stays at 2 here and is not reset for another showing.
    ProgressStore::SetNotice(Game::NewContentHighlight::StateKeyOf(S("forest")), 2);
    Ref<GameObject> row = Child(page, "Row");
    Ref<GameObject> object = Child(row, "Forest");
    object->AddComponent<Game::UiWidget>();
    Ref<Game::EpisodeSetButton> episode = object->AddComponent<Game::EpisodeSetButton>();
    episode->Key = S("forest");
    episode->CountLabel = MeshChild(object, "Count");
    object->AddComponent<Game::NewContentHighlight>();
    RunFrames(60);
    EXPECT_FALSE(camera->focus);
    EXPECT_EQ(ProgressStore::GetNotice(Game::NewContentHighlight::StateKeyOf(S("forest"))), 2);
    // For an episode set the same stored flag that records a purchase of a gated set records that
    // it was seen.
    EXPECT_TRUE(ProgressStore::IsLevelSetOpen(S("forest"))) << "marked as seen";
}

// ---- panels and offers ----

TEST(LanguageSpriteTest, PicksTheLanguageThenTheDefaultThenTheFirst)
{
    using Game::LanguageSprite;
    // Builds the managed list from pairs of sprite name and language. The order is kept, and it
    // matters: the first of two equal languages wins, and the first entry is the last resort.
    auto entries = [](std::initializer_list<std::pair<const char*, const char*>> list) {
        Ref<LanguageSprite::Entries> array = LanguageSprite::Entries::New(static_cast<int32_t>(list.size()));
        int32_t i = 0;
        for (auto [sprite, language] : list)
        {
            Ref<LanguageSprite> entry = managed::New<LanguageSprite>();
            entry->SpriteName = String::FromUtf8(sprite);
            entry->Language = String::FromUtf8(language);
            (*array)[i++] = entry;
        }
        return array;
    };
    const auto pick = [](const Ref<LanguageSprite::Entries>& list, const char* language) {
        return LanguageSprite::PickSpriteName(list, String::FromUtf8(language))->ToUtf8();
    };
    // The four cases follow the order of the choice for "de". An empty list gives "" and not null.
    // A match gives the first of two "de" entries. Without one, "en" is taken even from the end of
    // the list. Without that as well, the first entry is used.
    EXPECT_EQ(pick(entries({}), "de"), "");
    EXPECT_EQ(pick(entries({{"fr_star", "fr"}, {"de_star", "de"}, {"de_star2", "de"}}), "de"), "de_star");
    EXPECT_EQ(pick(entries({{"fr_star", "fr"}, {"es_star", "es"}, {"en_star", "en"}}), "de"), "en_star");
    EXPECT_EQ(pick(entries({{"fr_star", "fr"}, {"es_star", "es"}}), "de"), "fr_star");
}

TEST_F(LevelSetsPlayerTest, TheOfferPanelWritesTheRequirementAndLeavesTheIconForAnUnknownKind)
{
    Ref<Game::UnlockOfferPanel> panel =
        Ref<GameObject>(managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(m_Data->unlockPanelPrefab.Get())))
            ->GetComponent<Game::UnlockOfferPanel>();
    // The setters are followed by Refresh, which writes the texts. Further down Open is enough on
    // its own, because it writes them again as it shows the panel.
    panel->set_ForKindA(0);
    panel->set_Have(3);
    panel->set_Required(10);
    panel->set_Price(350);
    panel->Refresh();
    EXPECT_EQ(Text(panel->RequirementMesh), "3/10 gems");
    EXPECT_EQ(Text(panel->PriceShadowMesh), "350");
    // Read after the gem icon was chosen, so it is the value that must survive the change to kind
    // 2. A null id is turned into text so that the two can be compared either way.
    const std::string iconBefore = panel->Icon->get_SpriteId() ? panel->Icon->get_SpriteId()->ToUtf8() : "<null>";
    panel->set_ForKindA(2);
    panel->Open();
    EXPECT_TRUE(panel->IsShown);
    EXPECT_EQ(Text(panel->RequirementMesh), "3/10") << "no noun";
    EXPECT_EQ(panel->Icon->get_SpriteId() ? panel->Icon->get_SpriteId()->ToUtf8() : "<null>", iconBefore) << "the icon is left alone";
}

TEST_F(LevelSetsPlayerTest, EveryHideOfAMessagePanelHidesTheCounterThroughOneSharedHandler)
{
    Ref<GameObject> counter = GameObject::Create(S("Counter"));
    counter->AddComponent<Game::CurrencyCounter>();
    // The text children are made before the component, as it needs them for its message and
    // shadow.
    auto makePanel = [](const char* name) {
        Ref<GameObject> object = GameObject::Create(S(name));
        MeshChild(object, Game::MessagePanel::kMessageChild);
        MeshChild(object, Game::MessagePanel::kMessageShadowChild);
        return object->AddComponent<Game::MessagePanel>();
    };
    Ref<Game::MessagePanel> first = makePanel("First");
    Ref<Game::MessagePanel> second = makePanel("Second");
    // The first panel fills the static cache and the second takes the handler from it. TearDown
    // clears it, so that no handler is carried over from one test's game to the next.
    ASSERT_TRUE(Game::MessagePanel::HiddenHandlerCache);
    EXPECT_TRUE(first->Hidden == Game::MessagePanel::HiddenHandlerCache);
    EXPECT_TRUE(second->Hidden == Game::MessagePanel::HiddenHandlerCache) << "one handler for both";

    first->SetText(S("Saved"));
    EXPECT_EQ(Text(first->MessageShadowMesh), "Saved");
    first->Show();
    first->Hide();
    EXPECT_FALSE(counter->get_activeSelf());
    // The counter is switched on again by hand while the panel is already hidden. The second Hide
    // turns it off once more, so the handler runs on every call and not only when the panel goes
    // from shown to hidden.
    counter->SetActive(true);
    first->Hide();
    EXPECT_FALSE(counter->get_activeSelf()) << "the second hide hides it again";
}

TEST_F(LevelSetsPlayerTest, TheCurrencyOfferButtonPlacesItsIconAndOpensOnTheAffordableContent)
{
    Ref<GameObject> prefab = GameObject::Create(S("OfferPopup"));
    prefab->SetActive(false);
    Ref<GameObject> primary = Child(prefab, "Primary");
    Ref<GameObject> secondary = Child(prefab, "Secondary");
    MeshChild(prefab, Game::CurrencyOfferButton::kPriceChild);
    MeshChild(prefab, Game::CurrencyOfferButton::kPriceShadowChild);
    Child(prefab, Game::CurrencyOfferButton::kConfirmChild)->AddComponent<Game::UiWidget>();
    Ref<Game::PopupPanel> prefabPanel = prefab->AddComponent<Game::PopupPanel>();
    prefabPanel->PrimaryContent = primary;
    prefabPanel->SecondaryContent = secondary;

    Ref<GameObject> object = GameObject::Create(S("OfferButton"));
    // The object stays inactive until its fields are set, because the button places its icon and
    // makes its popup from them when it wakes.
    object->SetActive(false);
    Child(object, Game::CurrencyOfferButton::kIconChild)->AddComponent<ZelvoEngine::BoxCollider>();
    Ref<ZelvoEngine::BoxCollider> collider = Child(object, "Hit")->AddComponent<ZelvoEngine::BoxCollider>();
    collider->set_size(Vector3(2, 1, 1));
    collider->get_transform()->set_localScale(Vector3(2, 1, 1));
    Ref<Game::CurrencyOfferButton> button = object->AddComponent<Game::CurrencyOfferButton>();
    button->PopupPrefab = prefab;
    button->ButtonCollider = collider;
    button->IconMargin = 0.1f;
    object->SetActive(true);
    RunFrames(1);
    // The collider is 2 wide at scale 2, so its left edge is at -2. Adding half of the icon's
    // default one-unit collider and the margin of 0.1 gives -2 + 0.5 + 0.1 = -1.4.
    EXPECT_NEAR(button->Icon->get_transform()->get_localPosition().x, -1.4f, 1e-5f);
    EXPECT_FLOAT_EQ(button->Icon->get_transform()->get_localPosition().z, -5.1f);
    ASSERT_TRUE(button->Popup);
    EXPECT_FALSE(button->Popup->IsShown);
    EXPECT_EQ(button->Popup->get_transform()->get_position().z, -95.0f);

    int confirmed = 0;
    button->add_Confirmed(Game::CurrencyOfferButton::OfferConfirmedHandler::FromCallable(&confirmed, [&confirmed] { ++confirmed; }));
    button->SetPrice(20);
    EXPECT_EQ(Text(button->Popup->get_transform()->Find(S("Price"))->GetComponent<TextMesh>()), "20");
    // Taken from the popup and not from the prefab: Instantiate points the copy's references at
    // the copy's own children, and those are the ones that are switched.
    Ref<GameObject> popupPrimary = button->Popup->PrimaryContent;
    Ref<GameObject> popupSecondary = button->Popup->SecondaryContent;
    ProgressStore::SetCoins(19);
    // The coins are compared at each click, so the same popup changes its content between 19 and
    // 20 coins. An amount equal to the price is enough.
    button->OnClick();
    EXPECT_TRUE(button->Popup->IsShown);
    EXPECT_FALSE(popupPrimary->get_activeSelf());
    EXPECT_TRUE(popupSecondary->get_activeSelf()) << "19 does not pay 20";
    button->Popup->Hide();
    ProgressStore::SetCoins(20);
    button->OnClick();
    EXPECT_TRUE(popupPrimary->get_activeSelf());
    EXPECT_FALSE(popupSecondary->get_activeSelf());
    EXPECT_EQ(Bound(button->Popup->get_transform()->Find(S("Confirm"))), Game::CurrencyOfferButton::kConfirmMessage);
    // Called directly, as the widget's binding to this message was checked in the line before. The
    // button only tells its listeners; no coins are looked at here.
    button->OnConfirm();
    EXPECT_EQ(confirmed, 1);

    button->Popup->Hide();
    // By a plain comparison 0 coins would cover a price of -5, so the button has to refuse a
    // negative price separately.
    button->SetPrice(-5);
    ProgressStore::SetCoins(0);
    button->OnClick();
    EXPECT_TRUE(popupSecondary->get_activeSelf()) << "a negative price is not affordable";
}

TEST_F(LevelSetsPlayerTest, TheContentUnlockPanelShowsOnePictureByKeyAndAlwaysThePrice)
{
    Ref<GameObject> object = GameObject::Create(S("ContentPanel"));
    // Kept inactive while the pictures are assigned, so that the panel wakes with a complete list.
    object->SetActive(false);
    MeshChild(object, Game::ContentUnlockPanel::kPriceChild);
    MeshChild(object, Game::ContentUnlockPanel::kPriceShadowChild);
    Ref<Game::ContentUnlockPanel> panel = object->AddComponent<Game::ContentUnlockPanel>();
    panel->Pictures = managed::Array<Ref<GameObject>>::New(5);
    for (int32_t i = 0; i < 5; ++i)
        (*panel->Pictures)[i] = Child(object, ("Picture" + std::to_string(i)).c_str());
    object->SetActive(true);
    // Writes the five pictures as one digit each, so "00100" says in one comparison that the third
    // is on and the rest are off.
    auto shown = [&] {
        std::string pictures;
        for (int32_t i = 0; i < 5; ++i)
            pictures += (*panel->Pictures)[i]->get_activeSelf() ? '1' : '0';
        return pictures;
    };
    // The first index of kContentKeys is the row and also the index of the picture, and the second
    // is one of the row's keys. Row 2 thus shows picture 2, so rows and pictures have to stay in
    // the same order.
    panel->set_ContentKey(S(Game::ContentUnlockPanel::kContentKeys[2][0]));
    panel->set_Price(75);
    panel->Open();
    EXPECT_EQ(shown(), "00100");
    panel->set_ContentKey(S(Game::ContentUnlockPanel::kContentKeys[2][1]));
    panel->Open();
    EXPECT_EQ(shown(), "00100") << "the row's second key shows the same picture";
    // A key in no row has to switch off the picture left from the last opening. The price does not
    // depend on the key and is still written, here to both meshes.
    panel->set_ContentKey(S("unknown"));
    panel->set_Price(80);
    panel->Open();
    EXPECT_EQ(shown(), "00000");
    EXPECT_EQ(Text(panel->PriceMesh), "80");
    EXPECT_EQ(Text(panel->PriceShadowMesh), "80");
    panel->OnConfirm();
    EXPECT_TRUE(panel->IsShown) << "no handler: nothing happens";
}

// ---- bubbles, labels, badge ----

TEST_F(LevelSetsPlayerTest, ABubbleWithoutTextStaysSmallButClosesOnTheNextTouch)
{
    Ref<Game::InputRouter> router = gametest::InactiveManager<Game::InputRouter>("Router");
    router->states = managed::New<managed::List<Ref<Game::InputState>>>();
    router->states->Add(managed::New<Game::InputState>());
    Game::InputRouter::instance = router;
    Ref<GameObject> bubblePrefab = GameObject::Create(S("Bubble"));
    bubblePrefab->SetActive(false);
    bubblePrefab->AddComponent<ZelvoEngine::Animation>();
    Ref<GameObject> body = Child(bubblePrefab, Game::SpeechBubble::kBodyChild);
    body->get_transform()->set_localPosition(Vector3(1, 2, 0));
    MeshChild(body, Game::SpeechBubble::kTextChild);
    Child(bubblePrefab, Game::SpeechBubble::kTailChild)->get_transform()->set_localPosition(Vector3(0, -1, 0));
    bubblePrefab->AddComponent<Game::SpeechBubble>();
    m_Data->speechBubblePrefab = bubblePrefab;

    Ref<GameObject> target = Child(page, "Speaker");
    Ref<Game::SpeechBubbleButton> speaker = target->AddComponent<Game::SpeechBubbleButton>();
    // An empty text is allowed: the bubble is made and follows its speaker, but shows nothing and
    // keeps the tiny scale it starts with.
    speaker->Text = String::Empty();
    speaker->OnClick();
    Ref<Game::SpeechBubble> bubble = speaker->CurrentBubble;
    ASSERT_TRUE(bubble);
    // The prefab waits inactive in the scene: its copy is activated as a prefab asset's would be.
    bubble->get_gameObject()->SetActive(true);
    // The button remembers its bubble in CurrentBubble, and a click while that one is alive makes
    // no second copy.
    speaker->OnClick();
    EXPECT_EQ(CountObjectsNamed("Bubble(Clone)"), 1) << "a click while it shows does nothing";
    RunFrames(3);
    EXPECT_FALSE(bubble->TextShown) << "the show animation never plays";
    EXPECT_FLOAT_EQ(bubble->get_transform()->get_localScale().x, 0.001f);
    EXPECT_EQ(bubble->get_transform()->get_position(), target->get_transform()->get_position()) << "it follows its target";

    // The body moves by the whole shift: 1 - 5 = -4. The tail follows only by what goes past a
    // slack of 7, so a shift of 5 leaves it in place and the shift of 9 below moves it by 2.
    bubble->ApplyShift(-5);
    EXPECT_EQ(bubble->Body->get_localPosition(), Vector3(-4, 2, 0));
    EXPECT_EQ(bubble->Tail->get_localPosition(), Vector3(0, -1, 0)) << "within the slack the tail stays";
    // The shift is counted from the authored position and not added to the last one: the body
    // lands at 1 - 9 = -8, not at -13. Calling this in every frame therefore does not make the
    // bubble drift.
    bubble->ApplyShift(-9);
    EXPECT_EQ(bubble->Body->get_localPosition(), Vector3(-8, 2, 0));
    EXPECT_EQ(bubble->Tail->get_localPosition(), Vector3(-2, -1, 0));

    // The button's reference is not cleared by the test. It reads as empty once the bubble is
    // destroyed, and so the next click makes a new one.
    router->states->get_Item(0)->held = true;
    RunFrames(2);
    EXPECT_FALSE(speaker->CurrentBubble) << "the touch closed it";
    EXPECT_EQ(CountObjectsNamed("Bubble(Clone)"), 0);
    speaker->OnClick();
    EXPECT_TRUE(speaker->CurrentBubble) << "a destroyed bubble counts as none";
}

TEST_F(LevelSetsPlayerTest, ABubbleShowsItsWrappedTextAndATouchWhileClosingDoesNotRestartIt)
{
    Ref<Game::InputRouter> router = gametest::InactiveManager<Game::InputRouter>("Router");
    router->states = managed::New<managed::List<Ref<Game::InputState>>>();
    router->states->Add(managed::New<Game::InputState>());
    Game::InputRouter::instance = router;
    Ref<ZelvoEngine::AnimationClip> clip = GameObject::Find(S("ClipSource"))->get_animation()->get_clip();
    ASSERT_TRUE(clip);
    Ref<GameObject> object = GameObject::Create(S("Bubble"));
    object->SetActive(false);
    Ref<ZelvoEngine::Animation> animation = object->AddComponent<ZelvoEngine::Animation>();
    // One half-second clip serves under both names; the names are what the bubble plays and what
    // the test asks for.
    animation->AddClip(clip.Get(), S(Game::SpeechBubble::kShowClip));
    animation->AddClip(clip.Get(), S(Game::SpeechBubble::kHideClip));
    Ref<TextMesh> mesh = MeshChild(Child(object, Game::SpeechBubble::kBodyChild), Game::SpeechBubble::kTextChild);
    Ref<Game::SpeechBubble> bubble = object->AddComponent<Game::SpeechBubble>();
    // The text is 39 characters long, past the 24 at which a line is wrapped. It is set while the
    // object is inactive, so the bubble wakes with it.
    bubble->set_Text(S("one two three four five six seven eight"));
    object->SetActive(true);
    RunFrames(2);
    EXPECT_TRUE(bubble->TextShown);
    EXPECT_NE(Text(mesh).find('\n'), std::string::npos) << "wrapped at 24 characters: " << Text(mesh);
    EXPECT_TRUE(animation->IsPlaying(S(Game::SpeechBubble::kShowClip)));

    // The touch is held through the rest of the test, so the closing bubble sees it again in every
    // frame.
    router->states->get_Item(0)->held = true;
    RunFrames(1);
    EXPECT_TRUE(bubble->IsClosing);
    EXPECT_TRUE(animation->IsPlaying(S(Game::SpeechBubble::kHideClip)));
    // Twelve frames are about 0.2 seconds. If each held frame started the clip again, its time
    // would stay near zero and fail the 0.15 below.
    RunFrames(12);
    ASSERT_TRUE(bubble) << "alive while its hide animation plays";
    EXPECT_GT(animation->get_Item(S(Game::SpeechBubble::kHideClip))->get_time(), 0.15f) << "further touches do not restart it";
    // Together with the frames before, this passes the half second of the clip. The bubble
    // destroys itself after that, and a reference to a destroyed object tests as false.
    RunFrames(30);
    EXPECT_FALSE(bubble) << "gone once the animation stopped";
}

TEST_F(LevelSetsPlayerTest, ABubblePastTheRightEdgeOfTheScreenMovesItsBodyBack)
{
    Ref<Game::InputRouter> router = gametest::InactiveManager<Game::InputRouter>("Router");
    router->states = managed::New<managed::List<Ref<Game::InputState>>>();
    router->states->Add(managed::New<Game::InputState>());
    Game::InputRouter::instance = router;
    Ref<GameObject> cameraObject = GameObject::Create(S("InterfaceCamera"));
    // The bubble finds its view camera by this tag when it wakes, so the camera has to be made and
    // tagged first. The screen's edges are worked out from it.
    cameraObject->set_tag(S(Game::kInterfaceCameraTag));
    Ref<ZelvoEngine::Camera> view = cameraObject->AddComponent<ZelvoEngine::Camera>();
    view->set_orthographic(true);
    view->set_orthographicSize(5);

    Ref<GameObject> object = GameObject::Create(S("EdgeBubble"));
    object->SetActive(false);
    object->AddComponent<ZelvoEngine::Animation>();
    // A body six units wide from its origin to the right.
    Ref<GameObject> body = Child(object, Game::SpeechBubble::kBodyChild);
    Ref<ZelvoEngine::Mesh> quad = managed::New<ZelvoEngine::Mesh>();
    Ref<managed::Array<Vector3>> corners = managed::Array<Vector3>::New(3);
    (*corners)[0] = Vector3(0, 0, 0);
    (*corners)[1] = Vector3(6, 0, 0);
    (*corners)[2] = Vector3(0, 1, 0);
    quad->set_vertices(corners);
    Ref<managed::Array<int32_t>> triangle = managed::Array<int32_t>::New(3);
    (*triangle)[0] = 0, (*triangle)[1] = 1, (*triangle)[2] = 2;
    quad->set_triangles(triangle);
    body->AddComponent<ZelvoEngine::MeshFilter>()->set_sharedMesh(quad);
    body->AddComponent<ZelvoEngine::MeshRenderer>();
    Child(object, Game::SpeechBubble::kTailChild);
    Ref<Game::SpeechBubble> bubble = object->AddComponent<Game::SpeechBubble>();
    object->SetActive(true);
    ASSERT_TRUE(bubble->ViewCamera) << "the interface camera";
    // Without a show animation the bubble would keep its tiny starting scale, and the six-unit
    // body would have almost no width to go past the edge.
    object->get_transform()->set_localScale(Vector3(1, 1, 1));
    // An orthographic size of 5 is half the height of the view, so half the width is 5 times the
    // screen's aspect ratio. Computing it keeps the test independent of the window's size.
    const float halfWidth = static_cast<float>(ZelvoEngine::Screen::get_width()) / ZelvoEngine::Screen::get_height() * 5;

    Ref<GameObject> target = GameObject::Create(S("EdgeTarget"));
    bubble->set_Target(target->get_transform());
    // The target stands 3 units past the edge and the body reaches 6 further, so the overhang is
    // 9. The tail gives way by 9 - 7 = 2.
    target->get_transform()->set_position(Vector3(halfWidth + 3, 0, 0));
    RunFrames(2);
    EXPECT_NEAR(bubble->Body->get_localPosition().x, -9, 1e-3f) << "its right edge was 9 units past the screen's";
    EXPECT_NEAR(bubble->Tail->get_localPosition().x, -2, 1e-3f);
    // From here even an unshifted body would end 2 units inside the edge. The shift stays at -9
    // all the same, as it is made when needed and not taken back.
    target->get_transform()->set_position(Vector3(halfWidth - 8, 0, 0));
    RunFrames(2);
    EXPECT_NEAR(bubble->Body->get_localPosition().x, -9, 1e-3f) << "inside the screen nothing moves back";
}

TEST_F(LevelSetsPlayerTest, TheLevelCounterPadsSmallCountsAndFallsBackForALevelOutsideTheCatalogue)
{
    // A count of one digit gets a leading space, so that the text keeps its width from 9 to 10. A
    // null total is written as nothing, and the slash stays.
    EXPECT_EQ(Game::LevelCounterLabel::CounterText(7, S("12"))->ToUtf8(), " 7/12");
    EXPECT_EQ(Game::LevelCounterLabel::CounterText(10, S("12"))->ToUtf8(), "10/12");
    EXPECT_EQ(Game::LevelCounterLabel::CounterText(3, nullptr)->ToUtf8(), " 3/");

    Ref<Game::GameplayDirector> director = gametest::InactiveManager<Game::GameplayDirector>("Director");
    // The mode is read when the label wakes, so the director has to be in place before the label's
    // object is activated.
    director->sandboxMode = true;
    Game::SceneRefs::gameplayDirector = director;
    Ref<GameObject> object = GameObject::Create(S("Counter"));
    object->SetActive(false);
    MeshChild(object, Game::LevelCounterLabel::kMainChild);
    MeshChild(object, Game::LevelCounterLabel::kShadowChild);
    Ref<Game::LevelCounterLabel> label = object->AddComponent<Game::LevelCounterLabel>();
    object->SetActive(true);
    RunFrames(1);
    EXPECT_TRUE(object->get_activeSelf());
    // The label takes the loaded scene's name as its level. With no set of that name in the
    // catalogue the total is "?", while the count is still read from the store.
    EXPECT_EQ(Text(label->MainMesh), " 0/?") << "the loaded scene names no set";
    EXPECT_EQ(Text(label->ShadowMesh), " 0/?");

    ProgressStore::SetInt(ProgressStore::CollectibleCountKey(ZelvoEngine::Application::get_loadedLevelName()), 11,
                          ProgressStore::LocalStore);
    // No frame runs between the event and the check, so the label refreshes inside the handler.
    // The value must be stored before the event is sent, or the label would show the old count.
    Game::TypedEventHub<Game::CollectiblePicked>::Send(Game::CollectiblePicked());
    EXPECT_EQ(Text(label->MainMesh), "11/?") << "each collected item refreshes it";
    EXPECT_EQ(Text(label->ShadowMesh), "11/?");

    director->sandboxMode = false;
    Ref<GameObject> hidden = GameObject::Create(S("HiddenCounter"));
    // This object has no text children and runs no frame: outside the mode the label turns its
    // object off as it wakes, before it needs any mesh.
    hidden->AddComponent<Game::LevelCounterLabel>();
    EXPECT_FALSE(hidden->get_activeSelf()) << "off outside the mode";
}

TEST_F(LevelSetsPlayerTest, TheTotalAndTheFormatLabels)
{
    Ref<Game::ProgressStore> store = gametest::InactiveManager<Game::ProgressStore>("Store");
    // The store has no gameData yet, which gives the "0" below. Once the data and a set with 5
    // stars are in place, the label has to be told to refresh.
    ProgressStore::Instance = store;
    Ref<GameObject> totalObject = GameObject::Create(S("Total"));
    Ref<TextMesh> totalMesh = MeshChild(totalObject, "Label");
    Ref<Game::TotalProgressLabel> total = totalObject->AddComponent<Game::TotalProgressLabel>();
    RunFrames(1);
    EXPECT_EQ(Text(totalMesh), "0") << "no level data: nothing counted";
    store->gameData = m_Data;
    AddLevelSet("forest", "forest");
    SetCollectibles("forest", 5);
    total->Refresh();
    EXPECT_EQ(Text(totalMesh), "5");
    // TearDown does not clear this static, so the test does it as soon as the total has been
    // checked.
    ProgressStore::Instance = nullptr;

    // Takes the place of the manager from SetUp. The word is put in the default texts alone, so
    // finding it shows that the label falls back to them.
    Ref<Game::LocalizationManager> localization = gametest::InactiveManager<Game::LocalizationManager>("Texts");
    localization->currentLanguage = S("en");
    localization->defaultTexts = managed::New<Game::LocalizationManager::TextTable>();
    localization->defaultTexts->Add(S("stars_word"), managed::New<Game::LocalizedText>(S("stars")));
    Game::LocalizationManager::instance = localization;
    Ref<GameObject> formatObject = GameObject::Create(S("Format"));
    formatObject->AddComponent<ZelvoEngine::MeshRenderer>();
    Ref<TextMesh> formatMesh = formatObject->AddComponent<TextMesh>();
    Ref<Game::LocalizedFormatLabel> format = formatObject->AddComponent<Game::LocalizedFormatLabel>();
    Ref<Game::LocalizedFormatLabel::Arguments> args = Game::LocalizedFormatLabel::Arguments::New(1);
    (*args)[0] = S("3");
    // The arguments fill the slots from 0 and the word looked up by its key takes the next one.
    // With one argument "3" is {0} and "stars" is {1}.
    format->Setup(S("{0} {1} to go"), S("stars_word"), args);
    EXPECT_EQ(Text(formatMesh), "3 stars to go");
    // The test added no TextLabel; it came with the format label. It has to be disabled, or it
    // would write its own text over the formatted one.
    EXPECT_FALSE(formatObject->GetComponent<Game::TextLabel>()->get_enabled()) << "the label no longer writes over it";
    format->Setup(S("{0}"), S("missing"), Game::LocalizedFormatLabel::Arguments::New(0));
    EXPECT_EQ(Text(formatMesh), "3 stars to go") << "no arguments: the text stays";
    (*args)[0] = S("1");
    format->Setup(S("{0} {1}"), S("missing"), args);
    EXPECT_EQ(Text(formatMesh), "1 missing") << "a key without a text shows the key";
}

TEST_F(LevelSetsPlayerTest, ThePageResumesOnlyAPausedGame)
{
    // The first call meets a game that is not paused and must leave it so; the second has a pause
    // to end.
    selection->ResumeTime();
    EXPECT_FALSE(Game::TimeScaleControl::IsPaused());
    Game::TimeScaleControl::SetPaused(true);
    selection->ResumeTime();
    EXPECT_FALSE(Game::TimeScaleControl::IsPaused());
}

TEST_F(LevelSetsPlayerTest, TheBadgeGlidesInSnapsAndFliesOut)
{
    EXPECT_EQ(Game::StarCountBadge::CountText(7, 45)->ToUtf8(), " 7/45");
    EXPECT_EQ(Game::StarCountBadge::CountText(12, 45)->ToUtf8(), "12/45");

    for (int i = 0; i < 7; ++i)
        ProgressStore::IncrementCounterA();
    Ref<GameObject> object = GameObject::Create(S("BadgeHolder"));
    object->SetActive(false);
    Ref<GameObject> badge = Child(object, Game::StarCountBadge::kBadgeChild);
    // The fade changes a material, so its renderer needs a real one. It is borrowed from the
    // object that SetUp put into the compiled scene.
    Child(object, Game::StarCountBadge::kFadeChild)
        ->AddComponent<ZelvoEngine::MeshRenderer>()
        ->set_sharedMaterial(GameObject::Find(S("MaterialSource"))->get_renderer()->get_sharedMaterial());
    Ref<TextMesh> count = MeshChild(object, Game::StarCountBadge::kCountChild);
    object->AddComponent<Game::StarCountBadge>();
    object->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(Text(count), " 7/45");
    EXPECT_FLOAT_EQ(badge->get_transform()->get_localPosition().y, -17.0f);

    // Starts at the badge's first position, so that a drop in the very first frame would be
    // noticed too.
    float last = -17.0f;
    float firstAbove = 0;
    bool rising = true;
    // The limit of 2000 frames ends the loop if the badge does not deactivate, and the last
    // expectation then fails instead of the test hanging.
    for (int frame = 0; frame < 2000 && object->get_activeSelf(); ++frame)
    {
        RunFrames(1);
        const float y = badge->get_transform()->get_localPosition().y;
        // Equal heights are accepted, since the badge may rest for some frames between gliding in
        // and flying out.
        rising = rising && y >= last;
        if (firstAbove == 0 && y > 0)
            firstAbove = y;
        last = y;
    }
    EXPECT_TRUE(rising) << "it only ever moves up";
    // 0.05 * (1 + 12/60) is 0.06. The jump to 0.05 and the first step of the fly-out fall in the
    // same frame, so the first height seen above zero is already the grown one.
    EXPECT_NEAR(firstAbove, 0.05f * (1 + 12.0f / 60), 1e-4f) << "the glide ends at 0.05 and the fly-out starts there";
    EXPECT_GE(last, 17.0f);
    EXPECT_FALSE(object->get_activeSelf()) << "faded out and deactivated";
}
}  // namespace levelsetsplayertests

namespace levelsetsceneplayertests
{
using Game::ProgressStore;
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;

// Returns the JSON of an object with a text mesh. The id goes on the TextMesh component and not on
// the object, so that a label field can refer to it; without an id the part is left out. The font
// it refers to has to be among the compiled assets under the id "font".
std::string MeshObject(const std::string& name, const std::string& id = "")
{
    return R"({"name": ")" + name + R"(", "components": [{"class": "Transform"}, {"class": "MeshRenderer"}, {"class": "TextMesh")" +
           (id.empty() ? "" : R"(, "id": ")" + id + "\"") + R"(, "fields": {"m_Font": {"ref": "font"}}}]})";
}

// The page as a scene file holds it: the catalogue with its authored set, the page (inactive until the
// test's game data is in place) with one star-gated set, and the offer panel prefab with its icons.
class LevelSetSceneTest : public gametest::GamePlayerTest, public gametest::CatalogBuilder
{
protected:
    void SetUp() override
    {
        // ObjectA and ObjectB serve as handles: the prefab is not an object of the scene and the
        // page starts inactive, so the test reaches both through the catalogue instead of looking
        // for them by name.
        const std::string catalog = R"({"name": "Catalog", "components": [{"class": "Transform"},
            {"class": "MonoBehaviour", "id": "catalog", "fields": {"m_Script": {"ref": "EpisodeCatalog.script"},
                "ObjectA": {"ref": "offerPrefab"}, "ObjectB": {"ref": "page"},
                "Entries": [{"id": "gated", "resourcePath": "levels/canyon_2", "totalCount": 20}]}}]})";
        // The set has no RequiredCount in its fields, so the default of 10 applies. The children
        // carry their names as plain text here, so a change to a name that the button looks up has
        // to be made in this string too.
        const std::string page = R"({"name": "Page", "id": "page", "fields": {"m_IsActive": false}, "components": [
            {"class": "Transform"}, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "EpisodeSelection.script"},
                "Catalog": {"ref": "catalog"}}}],
            "children": [{"name": "gated", "components": [{"class": "Transform"}, {"class": "BoxCollider"},
                {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "UiWidget.script"}}},
                {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "LockedSetButton.script"}, "SetName": "gated",
                    "CounterKind": 0, "ProgressLabel": {"ref": "progress"}, "RequirementLabel": {"ref": "requirement"}}}],
                "children": [{"name": "Plate"}, {"name": "PriceGroup", "children": [)" + MeshObject("PriceText") + "]}, " +
                                 MeshObject("Progress", "progress") + ", " + MeshObject("Requirement", "requirement") + "]}]}";
        // The icons are written for "fr" and "en", in that order, so that a question for "de" can
        // tell the default language from the first entry. The icon object is inactive, as in the
        // prefab made in code above.
        const std::string prefab = R"({"name": "OfferPanel", "id": "offerPrefab", "components": [{"class": "Transform"},
            {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "UnlockOfferPanel.script"},
                "KindAIcons": [{"SpriteName": "star_fr", "Language": "fr"}, {"SpriteName": "star_en", "Language": "en"}]}}],
            "children": [{"name": "Icon", "fields": {"m_IsActive": false}, "components": [{"class": "Transform"},
                {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "AtlasSprite.script"}}}]}, )" +
                                   MeshObject("Requirement") + ", " + MeshObject("Price") + ", " + MeshObject("PriceShadow") + "]}";
        // The list of classes has to cover every script that the strings above refer to as
        // "Name.script"; a new component in the scene needs its class here as well.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"SaveFileStoreHost", "EpisodeCatalog", "EpisodeSelection", "UiWidget", "LockedSetButton", "UnlockOfferPanel", "AtlasSprite"},
            gametest::ScriptObject("Settings", "SaveFileStoreHost") + "," + catalog + "," + page, {}, menutest::FontAsset("font", 16),
            prefab)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        ProgressStore::OpenStore(S(m_Bundle.File("progress.dat")));
        MakeCatalog();
        Game::LevelContext::instance = gametest::InactiveManager<Game::LevelContext>("Context");
        loader = GameObject::Create(S("Loader"))->AddComponent<directortest::DirectorSceneLoader>();
        Game::SceneLoader::instance = loader;
        GetBuildSettings()->isDebugBuild = false;
        levelsetsplayertests::InstallSetWords();
    }
    void TearDown() override
    {
        // Besides what SetUp changed, this also clears SceneRefs::gameData, which the test body
        // sets.
        GetBuildSettings()->isDebugBuild = true;
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        Game::LocalizationManager::instance = nullptr;
        Game::LevelContext::instance = nullptr;
        Game::SceneLoader::instance = nullptr;
        Game::SceneRefs::gameData = nullptr;
        ProgressStore::Store = nullptr;
        Game::SaveFileStoreHost::sharedStore = nullptr;
    }

    Ref<directortest::DirectorSceneLoader> loader;
};

TEST_F(LevelSetSceneTest, TheAuthoredSetIsOfferedAndBoughtFromItsScene)
{
    Ref<Game::EpisodeCatalog> catalog = Find<Game::EpisodeCatalog>("Catalog");
    ASSERT_TRUE(catalog);
    ASSERT_EQ(catalog->get_Entries()->get_Count(), 1);
    EXPECT_EQ(catalog->FindEntry(S("gated"))->GetDisplayName()->ToUtf8(), "canyon");
    // The catalogue read from the scene replaces the one that the other fixture makes in code, so
    // the set's id, path and total come from the authored fields.
    m_Data->episodeCatalog = catalog;
    m_Data->unlockPanelPrefab = managed::Cast<GameObject>(catalog->ObjectA);
    // Any prefab will do as the companion, since it only has to be there for the panel to be made.
    m_Data->unlockPanelCompanionPrefab = m_Data->unlockPanelPrefab;
    Game::SceneRefs::gameData = m_Data;
    for (int i = 0; i < 8; ++i)
        ProgressStore::IncrementCounterA();
    // Activated last, because the button reads the game data and the star count when it starts, in
    // the frame below. With 8 of 10 stars and no unit price stored, 2 missing stars cost 100.
    managed::Cast<GameObject>(catalog->ObjectB)->SetActive(true);
    RunFrames(1);

    Ref<Game::LockedSetButton> button = Find<Game::LockedSetButton>("gated");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->Selection) << "the page";
    EXPECT_EQ(button->RequirementLabel->get_text()->ToUtf8(), "8/10 stars");
    EXPECT_EQ(button->PriceGroup->Find(S("PriceText"))->GetComponent<ZelvoEngine::TextMesh>()->get_text()->ToUtf8(), "100");
    Ref<Game::UnlockOfferPanel> panel =
        button->GetComponent<Game::UiWidget>()->get_Binding()->get_target()->GetComponent<Game::UnlockOfferPanel>();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->KindAIcons);
    // The list has no "de", so the second entry is taken for its language and not the first for
    // its place.
    EXPECT_EQ(Game::LanguageSprite::PickSpriteName(panel->KindAIcons, S("de"))->ToUtf8(), "star_en") << "the default language's icon";

    // Enough for the price of 100 with a remainder, so the 30 left shows that the price was taken
    // exactly once.
    ProgressStore::SetCoins(130);
    panel->Open();
    panel->RaiseActivated();
    EXPECT_EQ(ProgressStore::GetCoins(), 30);
    EXPECT_TRUE(ProgressStore::IsLevelSetOpen(S("gated")));
    EXPECT_EQ(loader->loads.size(), 1u);
}
}  // namespace levelsetsceneplayertests
