// The demo's parts level in the player, in this process: its tray offers every part kind of the game
// data's part prefabs, and a machine of one part of each kind, on a powered row of frames, runs,
// with every control the HUD shows for it pressed once, without a script exception.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Game/Contraption/BalloonPart.h"
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/DecouplerPart.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Contraption/PartKind.h"
#include "Game/Contraption/RopePart.h"
#include "Game/Contraption/SuspensionStrutPart.h"
#include "Game/Contraption/TetheredLiftPart.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Menus/BuildScreenController.h"
#include "Game/Menus/PartKindButton.h"
#include "Game/Tests/DemoLevelTest.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/ConfigurableJoint.h"

namespace partseverykindtests
{
using managed::Ref;
using SceneObject = ZelvoEngine::GameObject;

// Starts the demo's parts level, compares its tray with the part prefabs, then builds one large
// machine and runs it. Place() clones prefabs into the design contraption, while CountRunning()
// and the later checks look at the contraption that exists after Play. The part kinds are gathered
// from the game data, so a newly added prefab is covered without a change here, as long as it can
// stand on top of the frame row.
class PartsLevelEveryKindTest : public demoleveltest::DemoLevelTest
{
protected:
    // A part cloned from the game data's prefab of the kind, placed in the design at (x, y).
    Ref<Game::PartBase> Place(int32_t kind, int32_t x, int32_t y)
    {
        Ref<SceneObject> prefab = Game::SceneRefs::GetGameData()->GetPartPrefab(kind);
        // A missing prefab is reported and gives null instead of ending the test, so one run names
        // all kinds that lack one.
        EXPECT_TRUE(prefab) << Game::PartKindName(kind)->ToUtf8();
        if (!prefab)
            return nullptr;
        Ref<Game::PartBase> part =
            managed::As<SceneObject>(ZelvoEngine::Object::Instantiate(prefab.Get()))->GetComponent<Game::PartBase>();
        director->get_DesignContraption()->PlacePart(x, y, part);
        return part;
    }

    // Counts the running parts that are a T or derived from it, as the cast gives null for others.
    // Without a running contraption the count is 0.
    template <class T>
    int32_t CountRunning()
    {
        int32_t count = 0;
        Ref<Game::Contraption> run = director->get_Contraption();
        for (int32_t i = 0; run && i < run->parts->get_Count(); ++i)
            count += managed::As<T>(run->parts->get_Item(i)) ? 1 : 0;
        return count;
    }
};
}  // namespace partseverykindtests

using namespace partseverykindtests;

TEST_F(PartsLevelEveryKindTest, EveryPartKindIsInTheTrayAndPlacesAndRunsUnderItsControls)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel(PARTS_LEVEL_DESCRIPTION));
    Ref<Game::GameDataRegistry> data = Game::SceneRefs::GetGameData();
    ASSERT_TRUE(data && data->partPrefabs);
    // A set, because several prefabs may share a kind; its ascending order also keeps the layout
    // below the same from run to run.
    std::set<int32_t> kinds;
    for (int32_t i = 0; i < data->partPrefabs->get_Count(); ++i)
        if (Ref<SceneObject> prefab = data->partPrefabs->get_Item(i))
            if (Ref<Game::PartBase> part = prefab->GetComponent<Game::PartBase>())
                kinds.insert(part->kind);
    EXPECT_GE(kinds.size(), 32u) << "the level's part kinds, core included";
    std::set<int32_t> offered;
    Ref<Game::BuildScreenController> screen = director->get_ConstructionUi();
    // Only entries with something left count as offered, so a listed part with a count of zero
    // would fail the check.
    ASSERT_TRUE(screen && screen->entries);
    for (int32_t i = 0; i < screen->entries->get_Count(); ++i)
        if (screen->entries->get_Item(i)->get_Remaining() > 0)
            offered.insert(screen->entries->get_Item(i)->get_PartKind());
    for (int32_t kind : kinds)
    {
        // The level brings its own core, so the tray need not offer one.
        if (kind != Game::PartBase::kCoreKind)
        {
            EXPECT_TRUE(offered.count(kind)) << Game::PartKindName(kind)->ToUtf8() << " is in the tray";
        }
    }

    // A row of frames at y = 2 over the level's core at (0, 1), powered by an engine; every other
    // kind on top of the row, or under it (balloons and wheels), and the rope between two holders.
    Ref<Game::Contraption> design = director->get_DesignContraption();
    // Fills 33 cells: the engine (kind 16) at x = 1 and frames (kind 5) in the others.
    for (int32_t x = -16; x <= 16; ++x)
        Place(x == 1 ? 16 : 5, x, 2);
    int32_t top = -16;
    int32_t under = -16;
    for (int32_t kind : kinds)
    {
        // The core, frame and engine are already there. Kinds 13 and 30 wait until the end,
        // because the rope needs a holder on each side.
        if (kind == Game::PartBase::kCoreKind || kind == 5 || kind == 16 || kind == 13 || kind == 30)
            continue;
        // These kinds go below the row. A new kind that must hang has to be added here, or it is
        // put on top.
        const bool hangs = kind == 9 || kind == 11 || kind == 12 || kind == 7 || kind == 19 || kind == 27 ||
                           kind == 38 || kind == 23 || kind == 41;
        // Both rows fill from column -16 to the right. The lower one skips column 0, where the
        // core stands at y = 1; it would get there after 16 hanging kinds.
        if (!hangs)
            Place(kind, top++, 3);
        else if (Place(kind, under++, 1); under == 0)
            ++under;
    }
    // With 32 kinds, five left out above and nine hanging, 18 stand in columns -16 to 1, so
    // holder, rope and holder take 2, 3 and 4. The frame row ends at 16, which leaves room for at
    // most 30 kinds on top.
    Place(13, top, 3);
    Place(30, top + 1, 3);
    Place(13, top + 2, 3);
    // Taken before Play, as the running machine may hold more parts than were placed.
    const int32_t placed = design->parts->get_Count();
    Send(Game::UiEvent::Play);
    RunFrames(20);
    ASSERT_EQ(director->get_GameState(), Game::GameState::Running);
    Ref<Game::Contraption> run = director->get_Contraption();
    ASSERT_TRUE(run);
    EXPECT_GE(run->parts->get_Count(), placed) << "split lifts and balloons add to the machine";
    EXPECT_GT(CountRunning<Game::TetheredLiftPart>(), 0);
    EXPECT_GT(CountRunning<Game::BalloonPart>(), 0);
    EXPECT_EQ(CountRunning<Game::RopePart>(), 1);
    for (int32_t i = 0; i < run->parts->get_Count(); ++i)
    {
        // The casts below are independent, and a part of none of these types passes unchecked.
        Ref<Game::PartBase> part = run->parts->get_Item(i);
        if (Ref<Game::RopePart> rope = managed::As<Game::RopePart>(part))
        {
            EXPECT_EQ(rope->segments->get_Count(), 8) << "the rope between its holders";
        }
        if (Ref<Game::SuspensionStrutPart> strut = managed::As<Game::SuspensionStrutPart>(part))
        {
            EXPECT_TRUE(strut->GetComponent<ZelvoEngine::ConfigurableJoint>()) << "the strut hangs on its frame";
        }
        if (Ref<Game::TetheredLiftPart> lift = managed::As<Game::TetheredLiftPart>(part))
        {
            EXPECT_TRUE(lift->tether) << "tied to the frame under it";
        }
        if (Ref<Game::BalloonPart> balloon = managed::As<Game::BalloonPart>(part))
        {
            EXPECT_TRUE(balloon->IsAttached()) << "hung under the frame row";
        }
    }

    // Every control the run shows, pressed once.
    Ref<managed::Array<Ref<Game::PartKindButton>>> buttons = ZelvoEngine::Object::FindObjectsOfType<Game::PartKindButton>();
    ASSERT_TRUE(buttons);
    std::set<int32_t> categories;
    for (int32_t i = 0; i < buttons->GetLength(); ++i)
    {
        Ref<Game::PartKindButton> button = buttons->Data()[i];
        // A button whose renderer is off is not shown for this machine, so it is neither pressed
        // nor counted.
        if (!button->get_renderer()->get_enabled())
            continue;
        categories.insert(button->partKind);
        button->OnChainPress();
        // Lets each press take effect before the next, so an exception falls close to the control
        // that caused it.
        RunFrames(2);
    }
    // These categories must be among the shown controls; others may be there too.
    for (int32_t category : {1, 9, 15, 30})
        EXPECT_TRUE(categories.count(category)) << "a control for category " << category;
    RunFrames(20);
    for (int32_t i = 0; i < run->parts->get_Count(); ++i)
    {
        if (Ref<Game::DecouplerPart> decoupler = managed::As<Game::DecouplerPart>(run->parts->get_Item(i)))
        {
            EXPECT_TRUE(decoupler->isDecoupled) << "its control let it go";
        }
    }
    // Checked last, so it covers the start, the building, the run and all presses.
    EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
}
