// The part legend in the player: only the icons of the contraption's part kinds shown, in the
// order of its part list (grouped kinds counting as one), the default order of the comparer, and
// the children that only debug builds and the editor keep; its debug buttons hand the core to the
// part boxes, take the collectibles and pickups left and move the contraption to the goal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/LevelObjects/BonusPickup.h"
#include "Game/Contraption/SwitchPart.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Menus/LegendOrderComparer.h"
#include "Game/Menus/PartIndicator.h"
#include "Game/Menus/PartLegend.h"
#include "Game/Menus/StateMarker.h"
#include "Game/Levels/CollectibleBase.h"
#include "Game/Levels/PartBox.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/DebugUtil.h"
#include "Game/Utility/RowLayout.h"
#include "ScriptApi/Core/Transform.h"

namespace partlegendplayertests
{
using Game::PartLegend;
using managed::Ref;
using ZelvoEngine::GameObject;
using Entries = std::vector<PartLegend::Entry>;

managed::Ref<managed::String> S(const std::string& text) { return managed::String::FromUtf8(text); }

// Icons for kinds 1, 9 and 16 (variant 1), and one without an indicator.
std::string Icon(const char* name, int kind)
{
    // A negative kind yields an icon with only a Transform, which is how Plain comes to have no
    // indicator; any other kind also gets variant 1.
    const std::string indicator = kind < 0 ? "" : R"(, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "PartIndicator.script"}, "partKind": )" +
                                                      std::to_string(kind) + R"(, "variant": 1}})";
    // The id repeats the name because the RowLayout's items refer to the icons by id, so each icon
    // name has to stay unique in the scene.
    return std::string(R"({"name": ")") + name + R"(", "id": ")" + name + R"(", "components": [{"class": "Transform"})" + indicator + "]}";
}

// Builds a scene in which the legend starts inactive under an active Holder. A test first sets up
// parts, markers or level objects, then calls StartLegend, so that the legend's first build
// already sees them.
class PartLegendPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        const std::string icons = Icon("Frames", 1) + "," + Icon("Wheels", 9) + "," + Icon("Engines", 16) + "," + Icon("Plain", -1);
        const std::string legend = R"({"name": "Legend", "fields": {"m_IsActive": false}, "components": [{"class": "Transform"},
            {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "PartLegend.script"}}}],
            "children": [{"name": "Icons", "components": [{"class": "Transform"},
                {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "RowLayout.script"}, "cellWidth": 1, "cellHeight": 1,
                 "items": [{"ref": "Frames"}, {"ref": "Wheels"}, {"ref": "Engines"}, {"ref": "Plain"}]}}],
                "children": [)" + icons + R"(]},
                {"name": "DebugCollect", "components": [{"class": "Transform"}]},
                {"name": "DebugFinish", "components": [{"class": "Transform"}]},
                {"name": "EditorOnly", "components": [{"class": "Transform"}]}]})";
        const std::string scene = R"({"name": "Holder", "components": [{"class": "Transform"}], "children": [)" + legend + "]}";
        // A failed ASSERT inside a helper only returns from that helper; the wrapper stops SetUp
        // as well, so nothing below runs on a scene that was not built.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"RowLayout", "PartIndicator", "PartLegend"}, scene)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        director = gametest::InactiveManager<Game::GameplayDirector>("Director");
        contraption = gametest::InactiveManager<Game::Contraption>("Run");
        // The director carries the contraption and the static reference carries the director, so
        // both links are set here, before any test activates the legend.
        director->runContraption = contraption;
        Game::SceneRefs::gameplayDirector = director;
        // GameObject::Find skips inactive objects, so the legend is reached through the transform
        // of its active parent and kept for the tests.
        legendObject = GameObject::Find(S("Holder"))->get_transform()->Find(S("Legend"))->get_gameObject();
    }
    void TearDown() override
    {
        // The application quits before the log is read, so that exceptions thrown during shutdown
        // count too. The static references are cleared last; they outlive the fixture and would
        // otherwise carry this test's objects into the next one.
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        Game::SceneRefs::gameplayDirector = nullptr;
        Game::ProgressStore::Store = nullptr;
    }
    // Appends to the contraption's part list, so the order of the calls is the order the legend
    // works from. Parts meant for the first build have to be added before StartLegend.
    Ref<Game::SwitchPart> AddPart(int32_t kind)
    {
        Ref<Game::SwitchPart> part = gametest::InactiveManager<Game::SwitchPart>("Part");
        part->kind = kind;
        contraption->get_PartList()->Add(part);
        return part;
    }
    // Activates the legend and runs one frame so that its start-up code has run before the caller
    // looks at the result.
    Ref<PartLegend> StartLegend()
    {
        legendObject->SetActive(true);
        RunFrames(1);
        return legendObject->GetComponent<PartLegend>();
    }
    Ref<Game::RowLayout> Layout() { return legendObject->get_transform()->Find(S("Icons"))->get_gameObject()->GetComponent<Game::RowLayout>(); }
    // The names of the items in their order, the hidden ones in brackets.
    std::string Row()
    {
        std::string row;
        Ref<Game::RowLayout::ItemList> items = Layout()->get_Items();
        for (int32_t i = 0; i < items->get_Count(); ++i)
        {
            const std::string name = items->get_Item(i)->get_name()->ToUtf8();
            // Uses each icon's own active flag, so a hidden icon still appears in its place, as in
            // "(Frames) Plain", and one string checks both order and visibility.
            row += (i ? " " : "") + (items->get_Item(i)->get_activeSelf() ? name : "(" + name + ")");
        }
        return row;
    }
    bool ChildActive(const char* name) { return legendObject->get_transform()->Find(S(name))->get_gameObject()->get_activeSelf(); }

    Ref<GameObject> legendObject;
    Ref<Game::GameplayDirector> director;
    Ref<Game::Contraption> contraption;
};

TEST_F(PartLegendPlayerTest, AContraptionWithoutPartsHidesEveryIcon)
{
    Ref<PartLegend> legend = StartLegend();
    // Plain stays visible because it has no indicator and so no kind that could be missing from
    // the contraption.
    EXPECT_EQ(Row(), "(Frames) (Wheels) (Engines) Plain");
    EXPECT_EQ(legend->get_DefaultOrder(), 0.0f);
}

TEST_F(PartLegendPlayerTest, TheContraptionsKindsShowInTheOrderOfItsPartList)
{
    // Engines first, then frames (kind 3, grouped as 1), then wheels (kind 11, grouped as 9).
    for (int32_t kind : {25, 3, 3, 11})
        AddPart(kind);
    // Kinds 25, 3, 3, 11 group to 16, 1, 1, 9. The second 3 takes no place of its own, so the
    // wheels get order 2 and not 3.
    Ref<PartLegend> legend = StartLegend();
    EXPECT_EQ(legend->get_DefaultOrder(), 2.0f) << "three shown";
    // Sorted by order: engines (0), frames (1), then wheels (2) and the icon without an indicator,
    // which takes the default order (2).
    const std::string row = Row();
    // The first 15 characters run up to and including the space after "Frames", which leaves out
    // the two tied icons; the next check accepts those in either order.
    EXPECT_EQ(row.substr(0, 15), "Engines Frames ") << row;
    EXPECT_TRUE(row == "Engines Frames Wheels Plain" || row == "Engines Frames Plain Wheels") << row;
    Ref<Game::PartIndicator> wheels = GameObject::Find(S("Wheels"))->GetComponent<Game::PartIndicator>();
    EXPECT_EQ(wheels->order, 2.0f);
    // 0.02 has no exact binary form, so this check allows rounding, while the whole-number orders
    // are compared exactly.
    EXPECT_FLOAT_EQ(wheels->orderOffset, 0.02f);
    EXPECT_EQ(wheels->count, 0) << "the indicator counts kind 9 itself; the contraption has kind 11";
}

TEST_F(PartLegendPlayerTest, TwoEntriesOfOneGroupedKindGiveTheFirstIndexAndACountOfNoneHides)
{
    Ref<PartLegend> legend = StartLegend();
    // Each entry gives kind, variant and count. The empty entry at index 0 shows no icon but still
    // takes up its index, which is why frames end up with order 1 and not 0.
    legend->BuildLegend(Entries{{16, 1, 0}, {2, 1, 4}, {3, 1, 2}, {11, 2, 5}});
    Ref<Game::PartIndicator> frames = GameObject::Find(S("Frames"))->GetComponent<Game::PartIndicator>();
    EXPECT_EQ(frames->order, 1.0f) << "kind 2, the first of group 1";
    // Find returns null for an inactive object, so a null result here means that the icon is
    // hidden.
    EXPECT_FALSE(GameObject::Find(S("Engines"))) << "an entry with no parts";
    EXPECT_FALSE(GameObject::Find(S("Wheels"))) << "kind 11 of another variant";
    EXPECT_TRUE(GameObject::Find(S("Frames")));
    EXPECT_EQ(legend->get_DefaultOrder(), 1.0f) << "one shown: 0.5 and 0.5 for the odd count";
}

TEST_F(PartLegendPlayerTest, AnIconsStateMarkerShowsItsStoredStateWheneverTheLegendIsBuilt)
{
    Game::ProgressStore::OpenStore(S(PersistentFolder() + "/progress.dat"));
    // The legend is still inactive, so the icon is reached by a path from Holder; a search by name
    // would not find it.
    Ref<GameObject> wheels = GameObject::Find(S("Holder"))->get_transform()->Find(S("Legend/Icons/Wheels"))->get_gameObject();
    Ref<Game::StateMarker> marker = wheels->AddComponent<Game::StateMarker>();
    marker->key = S("legend_wheels");
    marker->states = managed::New<Game::StateMarker::StateObjects>();
    for (const char* name : {"New", "Unused", "Seen"})
    {
        Ref<GameObject> state = GameObject::Create(S(name));
        state->get_transform()->SetParent(wheels->get_transform(), false);
        marker->states->Add(state);
    }
    // Joins the names of the active states without a separator, so a single name proves that
    // exactly one is on; two would read like "NewSeen".
    auto shown = [&marker]() {
        std::string names;
        for (int32_t i = 0; i < marker->states->get_Count(); ++i)
            if (marker->states->get_Item(i)->get_activeSelf())
                names += marker->states->get_Item(i)->get_name()->ToUtf8();
        return names;
    };
    // No parts were added, so the Wheels icon itself is hidden in this build. Its marker has to be
    // updated all the same, which shows because shown() reads each state's own flag.
    Ref<PartLegend> legend = StartLegend();
    EXPECT_EQ(shown(), "New") << "nothing stored: state 0";
    // The stored number is an index into the states list, so 2 selects the third object, "Seen".
    // The legend is built again before the check because that is when the marker is expected to
    // follow the store.
    Game::ProgressStore::SetNotice(S("legend_wheels"), 2);
    legend->BuildLegend(Entries{{9, 1, 1}});
    EXPECT_EQ(shown(), "Seen");
    Game::ProgressStore::SetNotice(S("legend_wheels"), 7);
    legend->BuildLegend(Entries{{9, 1, 1}});
    EXPECT_EQ(shown(), "") << "a stored state without an object shows none";
}

TEST_F(PartLegendPlayerTest, GroupedKindsAndTheComparer)
{
    // Pairs of kind and expected group. The last three map to themselves: 1 and 16 already stand
    // for their groups, and 4 belongs to none of those listed.
    const std::pair<int32_t, int32_t> groups[] = {{2, 1}, {3, 1}, {11, 9}, {12, 9}, {25, 16}, {26, 16}, {1, 1}, {4, 4}, {16, 16}};
    for (const auto& [kind, group] : groups)
        EXPECT_EQ(PartLegend::GroupKind(kind), group) << kind;
    // 1.5 is the order the comparer gives to an object without an indicator, so "A" ties with "B"
    // at 1.5 and comes before it once "B" has order 3.
    Ref<Game::LegendOrderComparer> comparer = managed::New<Game::LegendOrderComparer>(1.5f);
    Ref<GameObject> plain = GameObject::Create(S("A")), ordered = GameObject::Create(S("B"));
    ordered->AddComponent<Game::PartIndicator>()->order = 1.5f;
    EXPECT_EQ(comparer->Compare(plain, ordered), 0);
    ordered->GetComponent<Game::PartIndicator>()->order = 3;
    EXPECT_EQ(comparer->Compare(plain, ordered), -1);
    EXPECT_EQ(comparer->Compare(ordered, plain), 1);
}

TEST_F(PartLegendPlayerTest, DebugButtonsStayOnlyInDebugBuildsAndTheEditorChildOnlyInTheEditor)
{
    StartLegend();
    // Compared with the build's own setting instead of a fixed value, so the test holds in debug
    // and release builds alike.
    EXPECT_EQ(ChildActive(PartLegend::kDebugCollectName), Game::DebugUtil::IsDebugBuild());
    EXPECT_EQ(ChildActive(PartLegend::kDebugFinishName), Game::DebugUtil::IsDebugBuild());
    EXPECT_FALSE(ChildActive(PartLegend::kEditorOnlyName));
}
// Far from the core: the handed-over core itself is what collects the box.
TEST_F(PartLegendPlayerTest, TheCollectButtonHandsTheCoreToTheBoxesTakesWhatIsLeftAndMovesToTheGoal)
{
    if (!Game::DebugUtil::IsDebugBuild())
        GTEST_SKIP() << "the debug buttons do nothing outside debug builds";
    const auto at = [](const char* name, ZelvoEngine::Vector3 position) {
        Ref<GameObject> object = GameObject::Create(S(name));
        object->get_transform()->set_position(position);
        return object;
    };
    // Kind 10 provides the core. It stands 50 units from the box, so contact between the two
    // cannot explain the box being collected.
    AddPart(10)->get_transform()->set_position(ZelvoEngine::Vector3(0, 0, 0));
    Ref<Game::PartBox> box = at("Box", ZelvoEngine::Vector3(50, 0, 0))->AddComponent<Game::PartBox>();
    Ref<Game::CollectibleBase> item = at("Item", ZelvoEngine::Vector3(60, 0, 0))->AddComponent<Game::CollectibleBase>();
    Ref<Game::CollectibleBase> taken = at("Taken", ZelvoEngine::Vector3(61, 0, 0))->AddComponent<Game::CollectibleBase>();
    Ref<Game::BonusPickup> pickup = at("Pickup", ZelvoEngine::Vector3(70, 0, 0))->AddComponent<Game::BonusPickup>();
    Ref<GameObject> goal = at("Goal", ZelvoEngine::Vector3(80, 2, 0));
    goal->set_tag(S(Game::kGoalTag));
    Ref<PartLegend> legend = StartLegend();
    // The flag is set directly and the handler added afterwards, so the counter can only rise if
    // the button picks this item a second time.
    taken->isCollected = true;
    int picked = 0;
    taken->add_Picked(Game::CollectibleBase::PickedEvent::FromCallable(&picked, [&picked](Ref<Game::CollectibleBase>) { ++picked; }));

    legend->DebugCollectAndMoveToGoal();
    EXPECT_TRUE(box->isCollected);
    EXPECT_TRUE(item->isCollected);
    EXPECT_EQ(picked, 0) << "a collectible taken before was taken again";
    EXPECT_TRUE(pickup->isTaken);
    // The contraption's own transform is what has to land on the goal, at exactly (80, 2, 0).
    EXPECT_EQ(contraption->get_transform()->get_position(), goal->get_transform()->get_position());
}

TEST_F(PartLegendPlayerTest, TheFinishButtonSetsTheFinishFlagAndTheRunTimeTo9999AndMovesToTheGoalAndACoreLessContraptionCollectsNoBox)
{
    if (!Game::DebugUtil::IsDebugBuild())
        GTEST_SKIP() << "the debug buttons do nothing outside debug builds";
    // A part of kind 1 is not a core, so the list is not empty and yet holds nothing that could be
    // handed to the box.
    AddPart(1);
    Ref<GameObject> boxObject = GameObject::Create(S("Box"));
    Ref<Game::PartBox> box = boxObject->AddComponent<Game::PartBox>();
    Ref<GameObject> goal = GameObject::Create(S("Goal"));
    goal->get_transform()->set_position(ZelvoEngine::Vector3(-4, 1, 0));
    goal->set_tag(S(Game::kGoalTag));
    Ref<PartLegend> legend = StartLegend();

    EXPECT_EQ(contraption->finishFlag, 0);
    legend->DebugFinishAtGoal();
    EXPECT_EQ(contraption->finishFlag, 1);
    // No frame runs between the button and this check, so the run time is still exactly the value
    // that was set.
    EXPECT_EQ(director->get_RunTime(), 9999.0f);
    EXPECT_EQ(contraption->get_transform()->get_position(), goal->get_transform()->get_position());
    legend->DebugCollectAndMoveToGoal();
    EXPECT_FALSE(box->isCollected) << "no core to hand over";
}
}  // namespace partlegendplayertests
