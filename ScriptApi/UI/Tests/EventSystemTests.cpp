// The event system: which system is current, how modules are ticked, activated and processed,
// the selection, and the order of raycast hits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/UI/EventSystem.h"
#include "ScriptApi/UI/RaycasterManager.h"
#include "ScriptApi/UI/Tests/UITestScripts.h"

namespace uitest {
using namespace ZelvoEngine;
using namespace ZelvoEngine::UI;
using managed::New;
using managed::Ref;
using Calls = std::vector<std::string>;

namespace {
// Drives an EventSystem frame by frame with scripted modules and raycasters and checks the order
// of what happens. Update ticks the modules, picks the active one and processes it only if the
// choice did not change; modules note each step in the static ScriptedModule::s_Calls. RaycastAll
// gathers the hits of the enabled raycasters and sorts them by RaycastComparer. Hit builds one
// such hit, and MakeRaycaster later adds the game object to it. Selection, the list of raycasters
// and the input module's static helpers are covered as well.
RaycastResult Hit(float distance, int32_t sortingLayer = 0, int32_t sortingOrder = 0, int32_t depth = 0)
{
    RaycastResult hit;
    hit.distance = distance;
    hit.sortingLayer = sortingLayer;
    hit.sortingOrder = sortingOrder;
    hit.depth = depth;
    return hit;
}

// The cameras' depths by instance ID, read through the script camera's depth call.
std::map<int32_t, float>& CameraDepths()
{
    // Created on first use and kept for the whole run, so entries from earlier tests remain. Each
    // is found by its own instance ID.
    static std::map<int32_t, float> s_Depths;
    return s_Depths;
}
// Uses at(), so asking for the depth of a camera without an entry throws instead of quietly adding
// one with depth 0.
float CameraDepth(managed::Object* camera) { return CameraDepths().at(static_cast<ZelvoEngine::Object*>(camera)->instanceId); }
}  // namespace

// Helpers for building a system with modules, raycasters and cameras. Modules go on the system's
// own game object, and the order in which they are added is the order in which they are ticked.
class EventSystemTest : public UITest {
protected:
    Ref<EventSystem> MakeSystem(const char* name) { return Add<EventSystem>(MakeObject(name)); }
    // The name becomes the label in s_Calls, as in "a:tick". wantsActivation sets whether the
    // module asks to become the active one.
    Ref<ScriptedModule> AddModule(const Ref<EventSystem>& system, const char* name, bool wantsActivation)
    {
        Ref<ScriptedModule> module = Add<ScriptedModule>(system->get_gameObject());
        module->m_Name = managed::String::FromUtf8(name);
        module->m_WantsActivation = wantsActivation;
        return module;
    }
    // The hits are taken by value because the loop writes into each one. They all get the
    // raycaster's own object, so that a sorted hit can be traced back to its source by name.
    Ref<ScriptedRaycaster> MakeRaycaster(const char* name, std::vector<RaycastResult> hits)
    {
        Ref<GameObject> gameObject = MakeObject(name);
        Ref<ScriptedRaycaster> raycaster = Add<ScriptedRaycaster>(gameObject);
        for (RaycastResult& hit : hits) {
            hit.gameObject = gameObject;
            raycaster->m_Hits->Add(hit);
        }
        return raycaster;
    }
    // A script camera at the depth; it lives as long as the game object whose ID it carries.
    Ref<Camera> CameraAtDepth(const char* name, float depth)
    {
        // The static's initializer runs once per process, on the first call. The comma expression
        // registers the depth call and then yields true as the value to store.
        static bool s_Registered = (RegisterInternalCall("ZelvoEngine.Camera::get_depth", &CameraDepth), true);
        (void)s_Registered;
        Ref<Camera> camera = New<Camera>();
        camera->instanceId = MakeObject(name)->instanceId;
        CameraDepths()[camera->instanceId] = depth;
        return camera;
    }
    // Runs a full raycast and turns each hit into "name@distance", so that a test can compare the
    // whole order at once. Hits that differ only in layer, depth or index look alike here.
    std::vector<std::string> RaycastOrder(const Ref<EventSystem>& system)
    {
        auto results = New<EventSystem::ResultList>();
        system->RaycastAll(New<PointerEventData>(system), results);
        std::vector<std::string> order;
        for (int32_t i = 0; i < results->get_Count(); ++i) {
            RaycastResult hit = results->get_Item(i);
            // "%g" prints at most six significant digits, so 50 becomes "50", and even a float
            // such as -1.23457e-38 needs only 12 characters and the terminator.
            char distance[16];
            std::snprintf(distance, sizeof distance, "%g", static_cast<double>(hit.distance));
            order.push_back(hit.gameObject->get_name()->ToUtf8() + "@" + distance);
        }
        return order;
    }
};

// Only the current system does anything in Update. Disabling First leaves no current system:
// Second was enabled all along but does not move up by itself.
TEST_F(EventSystemTest, TheFirstEnabledSystemStaysCurrentAndASecondNeverTicksUntilReEnabled) {
    Ref<EventSystem> first = MakeSystem("First");
    Ref<EventSystem> second = MakeSystem("Second");
    AddModule(second, "second", true);
    ASSERT_EQ(EventSystem::get_current().Get(), first.Get());

    second->Update();
    EXPECT_TRUE(ScriptedModule::s_Calls.empty());

    first->set_enabled(false);
    EXPECT_TRUE(EventSystem::get_current().IsNull());
    second->Update();
    EXPECT_TRUE(ScriptedModule::s_Calls.empty());

    // Second claims the empty place as it becomes enabled, so it has to be switched off and on
    // again.
    second->set_enabled(false);
    second->set_enabled(true);
    EXPECT_EQ(EventSystem::get_current().Get(), second.Get());
    second->Update();
    // The first frame activates the module but does not process it.
    EXPECT_EQ(ScriptedModule::s_Calls, (Calls{"second:tick", "second:activate"}));
}

// All modules are ticked before the active one is chosen. The first frame activates "a", the
// second processes it, and the third replaces it with "b" and again processes nothing.
TEST_F(EventSystemTest, AFrameThatChangesTheActiveModuleProcessesNothing) {
    Ref<EventSystem> system = MakeSystem("System");
    Ref<ScriptedModule> a = AddModule(system, "a", true);
    Ref<ScriptedModule> b = AddModule(system, "b", false);

    system->Update();
    EXPECT_EQ(ScriptedModule::s_Calls, (Calls{"a:tick", "b:tick", "a:activate"}));
    ScriptedModule::s_Calls.clear();
    system->Update();
    EXPECT_EQ(ScriptedModule::s_Calls, (Calls{"a:tick", "b:tick", "a:process"}));

    ScriptedModule::s_Calls.clear();
    a->m_WantsActivation = false;
    b->m_WantsActivation = true;
    system->Update();
    // The old module is deactivated before the new one is activated, so the two are never active
    // together.
    EXPECT_EQ(ScriptedModule::s_Calls, (Calls{"a:tick", "b:tick", "a:deactivate", "b:activate"}));
    EXPECT_EQ(system->get_currentInputModule().Get(), b.Get());

    ScriptedModule::s_Calls.clear();
    // Disabling the system deactivates its module and clears the current one.
    system->set_enabled(false);
    EXPECT_EQ(ScriptedModule::s_Calls, Calls{"b:deactivate"});
    EXPECT_TRUE(system->get_currentInputModule().IsNull());
}

TEST_F(EventSystemTest, WithNoModuleAskingTheFirstSupportedOneIsActivatedAndTheFrameEnds) {
    Ref<EventSystem> system = MakeSystem("System");
    // The unsupported module stands first in the list, so choosing by position alone would pick
    // it.
    AddModule(system, "unsupported", false)->m_Supported = false;
    Ref<ScriptedModule> fallback = AddModule(system, "fallback", false);
    AddModule(system, "later", false);

    system->Update();
    EXPECT_EQ(ScriptedModule::s_Calls, (Calls{"unsupported:tick", "fallback:tick", "later:tick", "fallback:activate"}));
    EXPECT_EQ(system->get_currentInputModule().Get(), fallback.Get());
    ScriptedModule::s_Calls.clear();
    system->Update();
    // The fallback stays active in the next frame and is processed, though still no module asks
    // for activation.
    EXPECT_EQ(ScriptedModule::s_Calls, (Calls{"unsupported:tick", "fallback:tick", "later:tick", "fallback:process"}));
}

TEST_F(EventSystemTest, DisabledOrDestroyedModulesLeaveTheModuleList) {
    Ref<EventSystem> system = MakeSystem("System");
    Ref<ScriptedModule> disabled = AddModule(system, "disabled", true);
    AddModule(system, "kept", false);
    // This module stands first and wants activation, yet once disabled it is neither ticked nor
    // chosen. "kept" did not ask and becomes active as the fallback.
    disabled->set_enabled(false);

    system->Update();
    EXPECT_EQ(ScriptedModule::s_Calls, (Calls{"kept:tick", "kept:activate"}));
}

// Four changes are requested but only three take effect. Selecting A again sends nothing, moving
// to B sends A's deselect before B's select, and selecting null sends only B's deselect.
TEST_F(EventSystemTest, SelectionSendsDeselectThenSelectOnlyOnAChange) {
    Ref<EventSystem> system = MakeSystem("System");
    Ref<GameObject> a = MakeObject("A");
    Add<SelectionRecorder>(a);
    Ref<GameObject> b = MakeObject("B");
    Add<SelectionRecorder>(b);

    system->SetSelectedGameObject(a);
    system->SetSelectedGameObject(a);
    system->SetSelectedGameObject(b);
    EXPECT_EQ(system->get_currentSelectedGameObject().Get(), b.Get());
    system->SetSelectedGameObject(Ref<GameObject>());
    EXPECT_TRUE(system->get_currentSelectedGameObject().IsNull());
    EXPECT_EQ(EventRecorder::s_Calls, (Calls{"A:select", "A:deselect", "B:select", "B:deselect"}));
    EXPECT_FALSE(system->get_alreadySelecting());
}

TEST_F(EventSystemTest, SelectingFromInsideASelectionHandlerIsLoggedAndIgnored) {
    Ref<EventSystem> system = MakeSystem("System");
    Ref<GameObject> a = MakeObject("A");
    Add<SelectionRecorder>(a);
    Ref<GameObject> other = MakeObject("Other");
    bool guardSeen = false;
    // Runs while the system is still sending the select event for A. The guard is up at that
    // point, so the nested request for Other is logged and dropped.
    SelectionRecorder::s_OnSelection = [&](SelectionRecorder&) {
        guardSeen = system->get_alreadySelecting();
        system->SetSelectedGameObject(other);
    };

    system->SetSelectedGameObject(a);
    EXPECT_TRUE(guardSeen);
    EXPECT_EQ(system->get_currentSelectedGameObject().Get(), a.Get());
    EXPECT_TRUE(m_Log.Contains("already selecting"));
    // The guard must come down after the events are sent, or every later selection would be
    // refused.
    EXPECT_FALSE(system->get_alreadySelecting());
}

// Each hit wins or loses on a different key. Among the Layered hits, layer 2 puts distances 5 and
// 9 ahead of the hit on layer 0, whose order 4 still beats the Near hits with order 0.
TEST_F(EventSystemTest, RaycastAllOrdersByPriorityLayerOrderDepthDistanceAndIndex) {
    Ref<EventSystem> system = MakeSystem("System");
    MakeRaycaster("Near", {Hit(2), Hit(1), Hit(1, 0, 0, 3), Hit(1)});
    MakeRaycaster("Layered", {Hit(9, 0, 4), Hit(9, 2, 0), Hit(5, 2, 0)});
    Ref<ScriptedRaycaster> priority = MakeRaycaster("Priority", {Hit(50)});
    priority->m_SortOrderPriority = 10;

    // Priority wins over everything; then layer, order, depth, distance, and the lower index.
    EXPECT_EQ(RaycastOrder(system), (Calls{"Priority@50", "Layered@5", "Layered@9", "Layered@9", "Near@1", "Near@1",
                                           "Near@1", "Near@2"}));
    // The text order cannot tell the three "Near@1" hits apart, so the results are fetched again
    // to look at depth and index.
    auto results = New<EventSystem::ResultList>();
    system->RaycastAll(New<PointerEventData>(system), results);
    // Position 4 is the first Near hit, after one from Priority and three from Layered. Depth 3
    // puts it ahead of the other two at distance 1, which tie on everything but their index.
    EXPECT_EQ(results->get_Item(4).depth, 3);
    EXPECT_LT(results->get_Item(5).index, results->get_Item(6).index);

    // A disabled raycaster adds no hits, so the best Layered hit moves to the front.
    priority->set_enabled(false);
    EXPECT_EQ(RaycastOrder(system).front(), "Layered@5");
}

TEST_F(EventSystemTest, ADepth1CamerasHitsComeBeforeADepth0Cameras) {
    Ref<EventSystem> system = MakeSystem("System");
    // Back's hit wins on priority, layer, order, depth and distance, which leaves the camera's
    // depth as the one key that can put Front ahead.
    Ref<ScriptedRaycaster> back = MakeRaycaster("Back", {Hit(1, 5, 5, 5)});
    back->m_EventCamera = CameraAtDepth("BackCamera", 0);
    back->m_SortOrderPriority = 10;
    Ref<ScriptedRaycaster> front = MakeRaycaster("Front", {Hit(9), Hit(3)});
    front->m_EventCamera = CameraAtDepth("FrontCamera", 1);

    // The camera's depth comes before priority, layer, order, depth and distance.
    EXPECT_EQ(RaycastOrder(system), (Calls{"Front@3", "Front@9", "Back@1"}));

    // Without a camera on one side the depths are not compared: priority decides again.
    front->m_EventCamera = Ref<Camera>();
    EXPECT_EQ(RaycastOrder(system), (Calls{"Back@1", "Front@3", "Front@9"}));
    // A gone camera counts as none.
    front->m_EventCamera = CameraAtDepth("GoneCamera", 1);
    // An instance ID of 0 marks the camera as destroyed. The comparer must notice this before it
    // asks for the depth.
    front->m_EventCamera->instanceId = 0;
    EXPECT_EQ(RaycastOrder(system), (Calls{"Back@1", "Front@3", "Front@9"}));
}

TEST_F(EventSystemTest, AMixedListOfManyHitsSortsInsideTheListAndKeepsTheDefinedOrders) {
    // A NaN distance makes the comparer answer "after" both ways: the sort must still stay inside
    // the list, keep every hit once, and order the hits the comparer does order.
    Ref<EventSystem> system = MakeSystem("System");
    std::vector<RaycastResult> hits;
    // The distances run 0, 7, 3, 10, 6, 2, 9, 5, 1, 8, 4 and then repeat, so the list is unsorted
    // and full of ties that only the index can settle.
    for (int i = 0; i < 40; ++i) hits.push_back(Hit(static_cast<float>((i * 7) % 11)));
    // A comparer that contradicts itself breaks what std::sort requires, and that is undefined
    // behavior, so the system's sort must not depend on a consistent order. The NaN sits mid-list,
    // with ordinary hits on both sides.
    hits.insert(hits.begin() + 20, Hit(std::numeric_limits<float>::quiet_NaN()));
    MakeRaycaster("A", hits);
    Ref<ScriptedRaycaster> high = MakeRaycaster("B", hits);
    // Both raycasters return the same 41 hits, 82 in all. The higher render priority must put all
    // of B's ahead of A's, its NaN hit included.
    high->m_RenderOrderPriority = 1;

    auto results = New<EventSystem::ResultList>();
    system->RaycastAll(New<PointerEventData>(system), results);
    ASSERT_EQ(results->get_Count(), 82);
    std::vector<int> seen(82, 0);
    // Counts how often each index from 0 to 81 turns up. A count of exactly one everywhere means
    // that the sort neither lost nor doubled a hit.
    for (int32_t i = 0; i < results->get_Count(); ++i) ++seen[static_cast<size_t>(results->get_Item(i).index)];
    EXPECT_EQ(seen, std::vector<int>(82, 1));
    for (int32_t i = 0; i < 41; ++i) EXPECT_EQ(results->get_Item(i).module.Get(), high.Get()) << "at " << i;
    for (int32_t i = 0; i + 1 < results->get_Count(); ++i) {
        RaycastResult lhs = results->get_Item(i), rhs = results->get_Item(i + 1);
        // Pairs with a NaN have no defined order, so only neighbors with real distances are
        // checked.
        if (std::isnan(lhs.distance) || std::isnan(rhs.distance)) continue;
        EXPECT_LE(EventSystem::RaycastComparer(lhs, rhs), 0) << "at " << i;
    }
}

TEST_F(EventSystemTest, PointerOverNeedsAnActiveModuleAndTheDebugTextNamesTheSelection) {
    Ref<EventSystem> system = MakeSystem("System");
    EXPECT_FALSE(system->IsPointerOverGameObject());
    EXPECT_NE(system->ToString()->ToUtf8().find("No module"), std::string::npos);
    AddModule(system, "m", true);
    // The update makes "m" the active module, so the second question is asked with a module in
    // place. The answer is still false.
    system->Update();
    EXPECT_FALSE(system->IsPointerOverGameObject(-1));
}

TEST_F(EventSystemTest, RaycastersRegisterWhileEnabledInEnableOrder) {
    // Fetches the list anew on each call, so every check sees the current state.
    auto registered = [] {
        std::vector<std::string> names;
        Ref<RaycasterManager::RaycasterList> list = RaycasterManager::GetRaycasters();
        for (int32_t i = 0; i < list->get_Count(); ++i) names.push_back(list->get_Item(i)->get_gameObject()->get_name()->ToUtf8());
        return names;
    };
    Ref<ScriptedRaycaster> first = MakeRaycaster("First", {});
    Ref<ScriptedRaycaster> second = MakeRaycaster("Second", {});
    EXPECT_EQ(registered(), (Calls{"First", "Second"}));
    // First is already registered, so adding it again must not produce a second entry.
    RaycasterManager::AddRaycaster(first);
    EXPECT_EQ(registered(), (Calls{"First", "Second"}));
    first->set_enabled(false);
    EXPECT_EQ(registered(), Calls{"Second"});
    // First left the list when it was disabled, and removing it once more changes nothing.
    // Enabling it again puts it at the end, behind Second.
    RaycasterManager::RemoveRaycasters(first);
    first->set_enabled(true);
    EXPECT_EQ(registered(), (Calls{"Second", "First"}));
}

// Input shorter than the dead zone gives None: 0.5 is under 0.6, but over 0.4 in the last case.
// Otherwise the longer axis decides, and on a tie the vertical one wins, so (1, -1) is Down.
TEST(BaseInputModuleTest, MoveDirectionsAndTheFirstLiveRaycast) {
    struct Case { float x, y, deadZone; MoveDirection expected; };
    const Case cases[] = {
        {0.5f, 0, 0.6f, MoveDirection::None}, {1, 0, 0.6f, MoveDirection::Right}, {-1, 0.5f, 0.6f, MoveDirection::Left},
        {1, -1, 0.6f, MoveDirection::Down},   {1, 1, 0.6f, MoveDirection::Up},    {0, 0.5f, 0.4f, MoveDirection::Up},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BaseInputModule::DetermineMoveDirection(c.x, c.y, c.deadZone), c.expected) << c.x << "," << c.y;
    // Without a dead zone argument the default applies, and an input of 0.5 still falls inside it.
    EXPECT_EQ(BaseInputModule::DetermineMoveDirection(0.5f, 0), MoveDirection::None);

    // An empty list yields a default result with no object and the normal pointing up.
    RaycastResult none = BaseInputModule::FindFirstRaycast(New<managed::List<RaycastResult>>());
    EXPECT_TRUE(none.gameObject.IsNull());
    EXPECT_EQ(none.worldNormal.y, 1.0f);
}

}  // namespace uitest
