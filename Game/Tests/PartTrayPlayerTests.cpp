// The building screen's part tray in the player: its order of parts from a text asset (bad lines
// skipped), the preview without a director, the level's requirements that lock parts, the one-time
// new badge, the unlock for currency, and the items' events handed to the building screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Framework/KeyedValueTable.h"
#include "Game/Framework/LevelContext.h"
#include "Game/MenusTwo/ConfirmDialog.h"
#include "Game/MenusTwo/EpisodeLevels.h"
#include "Game/MenusTwo/PartTray.h"
#include "Game/Tests/BuildScreenTestSupport.h"
#include "Game/Tests/TestBundles.h"
#include "Game/Utility/ItemGrid.h"
#include "Game/Utility/TrayItem.h"
#include "Platform/Managed/StandardExceptions.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/TextMesh.h"
#include "TestSupport/ManagedExceptions.h"

namespace parttraytests
{
using buildscreentests::BuildScreenTest;
using Game::PartTray;
using Game::TrayItem;
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

// Builds a small building screen scene in code and checks what the part tray shows and does in it.
// A test first declares parts with counts, then optionally sets the level's requirements, then
// calls MakeTray, and only then Build, because the tray takes its prefabs, order text and level
// records from fields filled in beforehand. Shown() turns the grid's items into short strings, so
// that one comparison covers order, locks and badges. Later changes to flags, coins or
// requirements reach the tray through Rebuild or through the items' own callbacks.
class PartTrayTest : public BuildScreenTest
{
protected:
    // The table's static pointer outlives a test, so it is cleared here; otherwise the price table
    // of the unlock test could still be seen by the next one.
    ~PartTrayTest() override { Game::KeyedValueTable::instance = nullptr; }

    // A text asset of the resources holding the text.
    Ref<ZelvoEngine::TextAsset> TextAssetOf(const std::string& text)
    {
        // The counter runs over all tests of the process, so each text gets a resource name of its
        // own (tray/order1, tray/order2) and no test loads another's order.
        static int s_Files = 0;
        return gametest::ResourceTextAsset("tray/order" + std::to_string(++s_Files), text);
    }

    // A prefab (an object under an inactive holder, so that its clones are active) with a tray item
    // and, when named, a child with a text mesh.
    Ref<GameObject> ItemPrefab(const char* name, const char* label)
    {
        // Made on first use and shared by all prefabs of one test. Only the holder is inactive;
        // the prefabs keep their own active flag, so a clone made outside the holder is live at
        // once.
        if (!m_Holder)
        {
            m_Holder = GameObject::Create(S("Prefabs"));
            m_Holder->SetActive(false);
        }
        Ref<GameObject> item = GameObject::Create(S(name));
        item->get_transform()->SetParent(m_Holder->get_transform(), false);
        item->AddComponent<TrayItem>();
        // The badge and the dialog pass null and get no text child.
        if (label)
        {
            Ref<GameObject> child = GameObject::Create(S(label));
            child->get_transform()->SetParent(item->get_transform(), false);
            // The label needs a renderer of its own: the material test puts a shared material on
            // it and compares it after the build.
            child->AddComponent<ZelvoEngine::MeshRenderer>();
            child->AddComponent<ZelvoEngine::TextMesh>();
        }
        return item;
    }

    // The interface object with its panel and the tray (its grid a child), before the build.
    void MakeTray(const std::string& order)
    {
        // The nesting is interface, panel, tray, grid, with names taken from the constants of the
        // classes under test. The grid is in place before the tray component is added, and the
        // tray's fields are filled right after, before any frame runs.
        Ref<GameObject> ui = GameObject::Create(S(Game::BuildScreenController::kInterfaceName));
        Ref<GameObject> panel = GameObject::Create(S(Game::BuildScreenController::kPanelName));
        panel->get_transform()->SetParent(ui->get_transform(), false);
        Ref<GameObject> trayObject = GameObject::Create(S(Game::BuildScreenController::kTrayName));
        trayObject->get_transform()->SetParent(panel->get_transform(), false);
        Ref<GameObject> gridObject = GameObject::Create(S(PartTray::kGridName));
        gridObject->get_transform()->SetParent(trayObject->get_transform(), false);
        gridObject->AddComponent<Game::ItemGrid>();
        tray = trayObject->AddComponent<PartTray>();
        tray->gameData = m_Data;
        // The two prefabs differ in their label child: an available item has the count, a locked
        // one the missing number. Shown() and Label() read them by these names.
        tray->availableItemPrefab = ItemPrefab("Available", PartTray::kCountName);
        tray->lockedItemPrefab = ItemPrefab("Locked", PartTray::kMissingName);
        // A clone gets "(Clone)" added to its name, which is why Shown() looks for "Badge(Clone)".
        tray->newBadgePrefab = ItemPrefab("Badge", nullptr);
        m_Data->partOrderText = TextAssetOf(order);
    }

    // The current level's record with (required total, part kind) pairs.
    void Requirements(const std::vector<std::pair<int32_t, int32_t>>& pairs)
    {
        // Each call makes a new set of levels and replaces the former one in the game data, so a
        // second call drops all earlier requirements instead of adding to them.
        Ref<GameObject> holder = GameObject::Create(S("EpisodeLevels"));
        Ref<Game::EpisodeLevels> levels = holder->AddComponent<Game::EpisodeLevels>();
        Ref<Game::LevelRecord> record = managed::New<Game::LevelRecord>();
        // The key has to be the running level's name, so it is read from the context instead of
        // being written out.
        record->levelKey = m_Context->GetCurrentLevelName();
        for (const auto& [required, kind] : pairs)
        {
            Ref<Game::LevelRecordEntry> entry = managed::New<Game::LevelRecordEntry>();
            entry->requiredTotal = required;
            entry->partKind = kind;
            record->entries->Add(entry);
        }
        levels->levelRecords->Add(record);
        m_Data->episodeLevels = levels;
    }

    // No progress store object holds a catalogue here: the bonus counter is the whole total.
    int32_t PlayerTotal() { return Game::ProgressStore::GetBonusCount(); }

    // The kinds of the shown items in order, with "-" before locked ones and "+" before new ones.
    std::vector<std::string> Shown()
    {
        // For a locked item the text after "-" is its missing number, not its kind, since such an
        // item has no part entry to read the kind from. So "23" is kind 23 available, "+16" is
        // kind 16 with a badge, and "-3" is some locked part that lacks three.
        std::vector<std::string> shown;
        Ref<Game::ItemGrid> grid = tray->grid;
        for (int32_t i = 0; i < grid->items->get_Count(); ++i)
        {
            Ref<TrayItem> item = grid->items->get_Item(i);
            const bool badge = static_cast<bool>(item->get_transform()->Find(S("Badge(Clone)")));
            // The item's entry is held as a general object; the cast gives null when it is no part
            // entry, and that is how a locked item is told apart.
            Ref<Game::PartCountEntry> entry = managed::As<Game::PartCountEntry>(item->entry);
            const std::string kind = entry ? std::to_string(entry->get_PartKind()) : "?";
            shown.push_back(std::string(entry ? "" : "-") + (badge ? "+" : "") + (entry ? kind : Label(item, PartTray::kMissingName)));
        }
        return shown;
    }
    // Gives an empty string when the child, its text mesh or its text is absent, so a wrong tray
    // fails a comparison instead of stopping the test on a null reference.
    static std::string Label(const Ref<TrayItem>& item, const char* child)
    {
        Ref<ZelvoEngine::Transform> found = item->get_transform()->Find(S(child));
        Ref<ZelvoEngine::TextMesh> label = found ? found->get_gameObject()->GetComponent<ZelvoEngine::TextMesh>() : nullptr;
        return label && label->get_text() ? label->get_text()->ToUtf8() : "";
    }
    // Null for a part without an item of its own entry, which includes locked parts, so tests can
    // use the result directly as a check for availability.
    Ref<TrayItem> ItemOf(int32_t kind)
    {
        Ref<GameObject> object = tray->FindItemObject(Entry(kind));
        return object ? object->GetComponent<TrayItem>() : nullptr;
    }

    // The inactive parent of this test's prefabs, null until the first ItemPrefab call.
    Ref<GameObject> m_Holder;
    // Set by MakeTray; null before it.
    Ref<PartTray> tray;
};

TEST_F(PartTrayTest, ThePartOrderSkipsEmptyUnknownAndRepeatedLinesAndPutsKindsWithoutALineLast)
{
    ASSERT_NO_FATAL_FAILURE(StartCameras());
    Part<Game::PlainPartA>(5, 2);
    Part<Game::PlainPartA>(16, 1);
    Part<Game::PlainPartA>(23, 3);
    Part<Game::PlainPartA>(10, 1);
    MakeTray("\n  MotorWheel \r\nWoodFrame\n\nWoodFrame\nNoSuchPart\nCore\n");
    ASSERT_NO_FATAL_FAILURE(Build());

    EXPECT_EQ(Shown(), (std::vector<std::string>{"23", "5", "10", "16"}));
    EXPECT_TRUE(m_Log.Contains("names \"WoodFrame\" again (line 5), skipped."));
    EXPECT_TRUE(m_Log.Contains("no part prefab has: \"NoSuchPart\" (line 6)"));
    EXPECT_TRUE(m_Log.Contains("no line for Engine"));
    // Only MotorWheel, WoodFrame and Core remain, and a part's sort order is its index among them:
    // 0 for kind 23, 2 for kind 10. Engine has no line and follows them.
    EXPECT_EQ(tray->partOrder->get_Count(), 3);
    EXPECT_EQ(Label(ItemOf(23), PartTray::kCountName), "3");
    EXPECT_EQ(Entry(23)->sortOrder, 0);
    EXPECT_EQ(Entry(10)->sortOrder, 2);

    // The numbers follow the counts.
    ui->TryPlaceNew(0, 0, Entry(23));
    // Placing one of three motor wheels leaves 2; the frames' own 2 must not change.
    EXPECT_EQ(Label(ItemOf(23), PartTray::kCountName), "2");
    EXPECT_EQ(Label(ItemOf(5), PartTray::kCountName), "2");
}

TEST_F(PartTrayTest, WithoutADirectorEveryPartShowsARandomCountBelowTwentyAndNothingLocks)
{
    ASSERT_NO_FATAL_FAILURE(StartCameras());
    Part<Game::PlainPartA>(5, 2);
    Part<Game::PlainPartA>(16, 1);
    // A requirement of 1000 is far above the player's total, so the part would be locked if
    // requirements were applied in the preview.
    Requirements({{1000, 5}});
    MakeTray("Engine\nWoodFrame\n");
    // Both steps are needed: the static reference is cleared and the object destroyed at once, so
    // that a new lookup finds no director either. The frame after it lets the tray start by
    // itself, in place of Build().
    Game::SceneRefs::gameplayDirector = nullptr;
    GameObject::DestroyImmediate(director->get_gameObject().Get());
    RunFrames(1);
    ASSERT_FALSE(Game::SceneRefs::GetGameplayDirector());

    ASSERT_EQ(tray->entries->get_Count(), 2) << "every part prefab";
    // Kind 16 was declared second but its line Engine comes first in the text.
    EXPECT_EQ(tray->entries->get_Item(0)->get_PartKind(), 16);
    for (int32_t i = 0; i < tray->entries->get_Count(); ++i)
    {
        Ref<Game::PartCountEntry> entry = tray->entries->get_Item(i);
        EXPECT_GE(entry->allowedCount, 0);
        EXPECT_LT(entry->allowedCount, 20);
        // Entries and grid items run in the same order, so one index serves both.
        Ref<TrayItem> item = tray->grid->items->get_Item(i);
        EXPECT_EQ(item->entry.Get(), entry.Get()) << "available";
        EXPECT_EQ(item->sourceObject.Get(), entry->definition->get_gameObject().Get()) << "preview items show their part";
    }
}

TEST_F(PartTrayTest, RequirementsLockPartsOnlyWithTheFlagShowWhatIsMissingAndSetTheOrder)
{
    ASSERT_NO_FATAL_FAILURE(StartCameras());
    Game::ProgressStore::SetBonusCount(3);
    const int32_t total = PlayerTotal();
    Part<Game::PlainPartA>(5, 1);
    Part<Game::PlainPartA>(16, 1);
    Part<Game::PlainPartA>(23, 1);
    Part<Game::PlainPartA>(10, 1);
    Part<Game::PlainPartA>(7, 1);
    // 16 and 23 need the same; 7 needs one more than the player has.
    Requirements({{total, 16}, {total, 23}, {total + 1, 7}, {0, 5}});
    MakeTray("Engine\nSmallWheel\nMotorWheel\nWoodFrame\nCore\n");
    ASSERT_NO_FATAL_FAILURE(Build());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"10", "5", "16", "23", "7"}))
        << "without a requirement first, then by requirement, equal ones in the text's order; none locked without the flag";

    // The flag is read when the items are made, so changing it shows only after a rebuild.
    director->partRequirementsActive = true;
    tray->Rebuild(false);
    const std::vector<std::string> shown = Shown();
    // Stops the test here when the size is wrong, since the next lines index into the list.
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0], "10");
    // 4 required less 3 owned.
    EXPECT_EQ(shown[4], "-1") << "locked, one missing";
    EXPECT_EQ(tray->FindItemObject(Entry(7)), nullptr) << "a locked item has no entry";
    EXPECT_TRUE(ItemOf(16)) << "a requirement equal to the total is met";
}

// The counts and icons draw over the building view on the tray's own copies of their materials: one
// copy per material, kept over rebuilds, while the parts' material stays as it was.
TEST_F(PartTrayTest, LabelsAndIconsUseOneTrayCopyOfEachMaterialOverRebuildsAndAreLaidOutInARow)
{
    ASSERT_NO_FATAL_FAILURE(StartCameras());
    Part<Game::PlainPartA>(5, 1);
    Part<Game::PlainPartA>(16, 2);
    Part<Game::PlainPartA>(23, 3);
    MakeTray("WoodFrame\nEngine\nMotorWheel\n");
    Ref<ZelvoEngine::Material> shared = managed::As<ZelvoEngine::Material>(IconMaterial());
    ASSERT_TRUE(shared);
    const int32_t partQueue = shared->get_renderQueue();
    // Gives the count labels the same material as the icons, so that a single copy is expected for
    // both. It must be set on the prefab before the build, as the items are cloned from it.
    tray->availableItemPrefab->get_transform()->Find(S(PartTray::kCountName))->get_gameObject()->get_renderer()->set_sharedMaterial(shared);
    ASSERT_NO_FATAL_FAILURE(Build());

    auto material = [](const Ref<GameObject>& object) {
        return managed::As<ZelvoEngine::Material>(object->get_renderer()->get_sharedMaterial());
    };
    Ref<TrayItem> first = ItemOf(5);
    ASSERT_TRUE(first && first->get_Icon());
    Ref<ZelvoEngine::Material> copy = material(first->get_Icon());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.Get(), shared.Get());
    EXPECT_EQ(copy->get_renderQueue(), PartTray::kRenderQueue);
    EXPECT_EQ(shared->get_renderQueue(), partQueue) << "the parts' own material is untouched";
    // The copy was remembered before this rebuild; finding the same pointer on every icon and
    // count afterwards proves that no second copy was made.
    tray->Rebuild(false);
    ASSERT_EQ(tray->grid->items->get_Count(), 3);
    for (int32_t kind : {5, 16, 23})
    {
        // Looked up again, because the items from before the rebuild may be gone.
        Ref<TrayItem> item = ItemOf(kind);
        ASSERT_TRUE(item && item->get_Icon()) << kind;
        EXPECT_EQ(material(item->get_Icon()).Get(), copy.Get()) << "the icon of " << kind;
        EXPECT_EQ(material(item->get_transform()->Find(S(PartTray::kCountName))->get_gameObject()).Get(), copy.Get())
            << "the count of " << kind;
    }
    // One row, centred on the grid, a cell apart.
    const Ref<Game::ItemGrid> grid = tray->grid;
    for (int32_t i = 0; i < 3; ++i)
    {
        const Vector3 at = grid->items->get_Item(i)->get_transform()->get_localPosition();
        // With three items the middle one is index 1, so the positions are -1, 0 and 1 scaled cell
        // widths.
        EXPECT_FLOAT_EQ(at.x, (i - 1) * grid->cellWidth * grid->itemScale) << i;
        EXPECT_FLOAT_EQ(at.y, 0) << i;
    }
}

TEST_F(PartTrayTest, TheNewBadgeShowsOnlyOnTheFirstRebuildAfterAPartBecameAvailable)
{
    ASSERT_NO_FATAL_FAILURE(StartCameras());
    Part<Game::PlainPartA>(5, 1);
    Part<Game::PlainPartA>(16, 1);
    // A requirement of 0 is met by any total, so kind 16 is available through a requirement and
    // gets the badge, while kind 5 without one gets none.
    Requirements({{0, 16}});
    MakeTray("WoodFrame\nEngine\n");
    director->partRequirementsActive = true;
    ASSERT_NO_FATAL_FAILURE(Build());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"5", "+16"}));
    tray->Rebuild(false);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"5", "16"})) << "seen once";
}

TEST_F(PartTrayTest, AnUnlockForCurrencySpendsStoresAndRebuildsAndAShortPurseOnlyClosesTheDialog)
{
    ASSERT_NO_FATAL_FAILURE(StartCameras());
    Game::ProgressStore::SetBonusCount(2);
    const int32_t total = PlayerTotal();
    Part<Game::PlainPartA>(5, 1);
    Part<Game::PlainPartA>(16, 1);
    // The total is 2 and the requirement 5, so three are missing. At the table's price of 4 each
    // the unlock costs 12.
    Requirements({{total + 3, 16}});
    MakeTray("WoodFrame\nEngine\n");
    Ref<Game::KeyedValueTable> table = GameObject::Create(S("Values"))->AddComponent<Game::KeyedValueTable>();
    table->rows = managed::New<Game::KeyedValueTable::Rows>();
    Ref<Game::KeyedValueRow::TextList> columns = managed::New<Game::KeyedValueRow::TextList>();
    // One row with a single column is enough; the price is stored as text.
    columns->Add(S(PartTray::kPriceColumn));
    Ref<Game::KeyedValueRow::TextList> values = managed::New<Game::KeyedValueRow::TextList>();
    values->Add(S("4"));
    table->rows->Add(S(PartTray::kPriceRow), managed::New<Game::KeyedValueRow>(S(PartTray::kPriceRow), columns, values));
    Ref<GameObject> dialogPrefab = ItemPrefab("Dialog", nullptr);
    dialogPrefab->AddComponent<Game::ConfirmDialog>();
    m_Data->confirmDialogPrefab = dialogPrefab;
    director->partRequirementsActive = true;
    Game::ProgressStore::SetCoins(13);
    ASSERT_NO_FATAL_FAILURE(Build());

    ASSERT_EQ(Shown(), (std::vector<std::string>{"5", "-3"}));
    Ref<Game::ConfirmDialog> dialog = tray->unlockDialog;
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->get_gameObject()->get_activeSelf()) << "made closed";
    // Index 1 is the locked kind 16, after kind 5, which has no requirement.
    Ref<TrayItem> locked = tray->grid->items->get_Item(1);
    ASSERT_TRUE(locked->pressed) << "the locked item offers the unlock";
    locked->pressed->Invoke();
    EXPECT_TRUE(dialog->get_Shown());
    EXPECT_TRUE(ui->get_DialogOpen()) << "the screen waits while the dialog is open";
    EXPECT_TRUE(dialog->CanConfirm()) << "12 of 13 coins";
    dialog->Confirm();
    // 13 coins less 12.
    EXPECT_EQ(Game::ProgressStore::GetCoins(), 1);
    EXPECT_EQ(Game::ProgressStore::GetBonusCount(), 5) << "the three missing added";
    EXPECT_FALSE(dialog->get_Shown());
    EXPECT_FALSE(ui->get_DialogOpen());
    // The unlock has rebuilt the tray by itself, and the part now counts as newly available.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"5", "+16"}));

    // A part the purse cannot pay for: confirming only closes the dialog.
    Requirements({{PlayerTotal() + 1, 5}});
    tray->Rebuild(false);
    ASSERT_EQ(Shown(), (std::vector<std::string>{"-1", "16"}));
    tray->grid->items->get_Item(0)->pressed->Invoke();
    EXPECT_FALSE(dialog->CanConfirm());
    // Raised directly instead of through Confirm(), so the tray's listener itself has to refuse
    // the purchase.
    dialog->onConfirm->Invoke();
    EXPECT_EQ(Game::ProgressStore::GetCoins(), 1);
    EXPECT_EQ(Game::ProgressStore::GetBonusCount(), 5);
    EXPECT_FALSE(dialog->get_Shown());
}

TEST_F(PartTrayTest, ItemsHandTheirEntriesToTheScreenExceptDuringAnAutomaticBuild)
{
    ASSERT_NO_FATAL_FAILURE(StartCameras());
    Part<Game::PlainPartA>(5, 2);
    Part<Game::PlainPartA>(16, 1);
    MakeTray("WoodFrame\nEngine\n");
    ASSERT_NO_FATAL_FAILURE(Build());
    Ref<TrayItem> item = ItemOf(16);
    ASSERT_TRUE(item);

    item->OnInputEvent(Game::InputEvent(Game::InputEvent::kPress, 0, 0, 0));
    // The index refers to the screen's list of entries, not to the item's place in the tray.
    EXPECT_EQ(ui->paintEntryIndex, ui->get_Entries()->IndexOf(Entry(16))) << "a press selects the paint entry";
    item->OnInputEvent(Game::InputEvent(Game::InputEvent::kClick, 0, 0, 0));
    EXPECT_FALSE(ui->IsDragging()) << "a release on the item";
    item->OnInputEvent(Game::InputEvent(Game::InputEvent::kPress, 0, 0, 0));
    item->OnInputEvent(Game::InputEvent(Game::InputEvent::kExit, 0, 0, 0));
    ASSERT_TRUE(ui->IsDragging()) << "the pointer left the pressed item: the part is taken";
    EXPECT_EQ(Entry(16)->usedCount, 1);
    // The only engine is in the hand, so 1 less 1 is shown; clearing the selection below gives it
    // back.
    EXPECT_EQ(Label(item, PartTray::kCountName), "0");
    item->OnInputEvent(Game::InputEvent(Game::InputEvent::kClick, 0, 0, 0));
    EXPECT_TRUE(ui->IsDragging()) << "a taken press clicks nothing";
    ui->ClearSelection();
    EXPECT_EQ(Label(item, PartTray::kCountName), "1");

    director->SetGameState(Game::GameState::AutoBuildSolution);
    // Set to a value no entry has, so that a selection taken by mistake would show.
    ui->paintEntryIndex = -1;
    tray->OnItemSelected(Entry(5));
    tray->OnItemTaken(Entry(5));
    EXPECT_EQ(ui->paintEntryIndex, -1) << "ignored in an automatic build";
    EXPECT_FALSE(ui->IsDragging());
    // The handler takes a general object and casts it. The state is still the automatic build, so
    // the cast is made even there.
    EXPECT_MANAGED_THROW(tray->OnItemReleased(managed::New<Game::LevelRecord>()), managed::InvalidCastException)
        << "an item's entry is a tray entry";
}
}  // namespace parttraytests
