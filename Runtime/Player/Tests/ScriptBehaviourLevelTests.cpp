// Script behaviours in a level loaded from a compiled data folder: the engine-called methods in the
// engine's order, exceptions, execution order, changes during a pass, coroutines, script components
// added by name and by rule, clones, and the start-up self-check of internal calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/AssetBundles/PlayerScriptLookup.h"
#include "Runtime/Mono/BridgeInternalCalls.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/CloneObject.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerPause.h"
#include "Runtime/Player/PlayerState.h"
#include "Runtime/Player/ScriptingRuntimeInitialization.h"
#include "Runtime/Player/Tests/PlayerTestHarness.h"
#include "Runtime/Player/Tests/ScriptProbes.h"
#include "Runtime/Settings/TimeManager.h"
#include "ScriptApi/Core/ScriptApiCore.h"

using namespace playertest;

namespace scriptbehaviourleveltests_detail
{
struct LoggedException
{
    int instanceID;
    std::string message;
};
// Filled by RecordException in the order the exceptions are logged. It outlives a single test, so
// the fixture's constructor empties it.
std::vector<LoggedException> g_Exceptions;

// Matches the observer signature of the scripting exception log. The exception object and the last
// string are ignored; the ID and the message are enough to tell who threw and what.
void RecordException(managed::Exception*, int instanceID, const std::string& message, const std::string&)
{
    g_Exceptions.push_back({instanceID, message});
}

// The GUI manager's pass over the behaviours with "OnGUI", run while the frame is drawn.
class BehaviourGUI : public RecordingGUI
{
public:
    // Records the "Repaint" event first, then calls DoGUI on the behaviours in the GUI list, which
    // is what makes "OnGUI" events appear in a frame.
    void Repaint() override
    {
        RecordingGUI::Repaint();
        std::vector<int> ids;
        BehaviourList& list = GetGUIBehaviourList();
        // The list is circular with its head as the end mark, so the walk stops on reaching the
        // head again, and an empty list yields no IDs.
        for (BehaviourListNode* node = list.First(); node != &list.head; node = node->next)
            ids.push_back(node->owner->GetInstanceID());
        // Script code run by DoGUI may add, disable or destroy behaviours, which would change the
        // list under a direct walk. Each ID is therefore looked up again just before its call, and
        // one whose object is gone is skipped.
        for (int id : ids)
            if (MonoBehaviour* behaviour = ToMonoBehaviour(Object::IDToPointer(id)))
                behaviour->DoGUI(0, 0);
    }
};

// Builds a description with everything in "mainData", so the objects are live once StartPlayer
// returns. The argument is a comma-separated run of JSON objects and may be empty. The "probe",
// "early" and "late" scripts all name the class ScriptProbe and differ in execution order (none
// given, -100 and 100); only "probe" carries a properties hash. A new script needs both its own
// entry and a reference in "m_Scripts".
std::string Scene(const std::string& gameObjects)
{
    return R"({"mainData": {"objects": [)" + GlobalManagerObjects() + R"(,
        {"class": "MonoManager", "fields": {"m_AssemblyNames": ["ZelvoEngine.dll", "PlayerTestScripts.dll"],
            "m_Scripts": [{"ref": "probe"}, {"ref": "early"}, {"ref": "late"}, {"ref": "thrower"},
                          {"ref": "coroutine"}, {"ref": "counting"}, {"ref": "needs"}, {"ref": "seconds"}]}},
        {"class": "MonoScript", "id": "probe", "fields": {"m_Name": "ScriptProbe", "m_ClassName": "ScriptProbe",
                                                          "m_AssemblyName": "PlayerTestScripts.dll",
                                                          "m_PropertiesHash": 4660}},
        {"class": "MonoScript", "id": "early", "fields": {"m_Name": "ScriptProbe", "m_ClassName": "ScriptProbe",
                                                          "m_AssemblyName": "PlayerTestScripts.dll",
                                                          "m_ExecutionOrder": -100}},
        {"class": "MonoScript", "id": "late", "fields": {"m_Name": "ScriptProbe", "m_ClassName": "ScriptProbe",
                                                         "m_AssemblyName": "PlayerTestScripts.dll",
                                                         "m_ExecutionOrder": 100}},
        {"class": "MonoScript", "id": "thrower", "fields": {"m_Name": "ThrowingProbe",
                                                            "m_ClassName": "ThrowingProbe",
                                                            "m_AssemblyName": "PlayerTestScripts.dll"}},
        {"class": "MonoScript", "id": "coroutine", "fields": {"m_Name": "CoroutineProbe",
                                                              "m_ClassName": "CoroutineProbe",
                                                              "m_AssemblyName": "PlayerTestScripts.dll"}},
        {"class": "MonoScript", "id": "counting", "fields": {"m_Name": "CountingProbe",
                                                             "m_ClassName": "CountingProbe",
                                                             "m_AssemblyName": "PlayerTestScripts.dll"}},
        {"class": "MonoScript", "id": "needs", "fields": {"m_Name": "NeedsProbe", "m_ClassName": "NeedsProbe",
                                                          "m_AssemblyName": "PlayerTestScripts.dll"}},
        {"class": "MonoScript", "id": "seconds", "fields": {"m_Name": "SecondsProbe", "m_ClassName": "SecondsProbe",
                                                            "m_AssemblyName": "PlayerTestScripts.dll"}}],
        "gameObjects": [)" +
           gameObjects + "]}}";
}

// Makes one game object with one script component. The two optional arguments are raw JSON members
// without braces or a leading comma, and nothing is escaped. For example, name "Disabled", script
// "probe" and extra field "m_Enabled": 0 give a component whose fields are "m_Script": {"ref":
// "probe"}, "m_Enabled": 0.
std::string ScriptObject(const std::string& name, const std::string& script, const std::string& extraFields = "",
                         const std::string& gameObjectFields = "")
{
    std::string fields = R"("m_Script": {"ref": ")" + script + "\"}";
    if (!extraFields.empty())
        fields += ", " + extraFields;
    std::string object = R"({"name": ")" + name + "\"";
    if (!gameObjectFields.empty())
        object += R"(, "fields": {)" + gameObjectFields + "}";
    return object + R"(, "components": [{"class": "MonoBehaviour", "fields": {)" + fields + "}}]}";
}

// The events of one game object, without its name.
std::vector<std::string> EventsOf(const std::string& name)
{
    std::vector<std::string> events;
    // The dot belongs to the prefix, so "Probe" does not pick up events of an object called
    // "Probe2". Cutting size + 1 characters turns "Probe.Awake" into "Awake".
    for (const std::string& event : EventsStartingWith(name + "."))
        events.push_back(event.substr(name.size() + 1));
    return events;
}

// Position of the first event with exactly this text. An event that was not recorded ranks after
// all recorded ones, because the size of the list is returned for it.
size_t IndexOf(const std::string& event)
{
    auto found = std::find(Events().begin(), Events().end(), event);
    return found == Events().end() ? Events().size() : static_cast<size_t>(found - Events().begin());
}

// Returns the first live game object with the name, in the order the object table yields them, or
// null. Names in a test's level should be unique for the answer to be definite.
GameObject* FindGameObject(const std::string& name)
{
    std::vector<Object*> objects;
    Object::FindObjectsOfType(kGameObjectClassID, &objects, false);
    for (Object* object : objects)
        if (name == object->GetName())
            return static_cast<GameObject*>(object);
    return nullptr;
}

// Null when no game object has the name. The tests use the result directly where their level is
// known to hold the object.
MonoBehaviour* BehaviourOf(const std::string& name)
{
    GameObject* gameObject = FindGameObject(name);
    return gameObject != nullptr ? ToMonoBehaviour(gameObject->QueryComponentExactClass(kMonoBehaviourClassID))
                                 : nullptr;
}

class ScriptBehaviourLevelTest : public PlayerTest
{
protected:
    ScriptBehaviourLevelTest()
    {
        // Scene lists both assemblies in the MonoManager, so their loaders have to be in place
        // before a test body starts the player.
        SetScriptAssemblyLoader("ZelvoEngine.dll", &OpenEngineAssembly);
        SetScriptAssemblyLoader(kTestScriptAssembly, &OpenTestScriptAssembly);
        SetGUIServices(&m_GUI);
        g_Exceptions.clear();
        SetScriptingExceptionLogObserver(&RecordException);
    }
    ~ScriptBehaviourLevelTest() override
    {
        // The captured log and console are printed for failed tests only, and before the shutdown
        // below can add its own lines.
        if (HasFailure())
            for (const std::string& message : m_Log.Messages())
                if (message.find("ZelvoEngine.MonoBehaviour") != std::string::npos || message.rfind("Unable to find", 0) != 0)
                    std::printf("log: %s\n", message.c_str());
        if (HasFailure())
            for (const std::string& line : m_Console)
                std::printf("console: %s", line.c_str());
        // The hook is static and would otherwise reach into the next test when this one ended
        // before the hook cleared itself.
        ScriptProbe::s_DuringUpdate = nullptr;
        SetScriptingExceptionLogObserver(nullptr);
        // The player is shut down while the assembly loaders are still set; they are removed only
        // afterwards.
        if (m_Started)
            ShutDown();
        SetScriptAssemblyLoader("ZelvoEngine.dll", nullptr);
        SetScriptAssemblyLoader(kTestScriptAssembly, nullptr);
    }

    // Compiling comes first because the data folder must not be compiled while the player runs. A
    // failed ASSERT in here leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void StartLevel(const std::string& gameObjects)
    {
        CompileDataFolder(Scene(gameObjects));
        ASSERT_TRUE(StartPlayer());
    }

    BehaviourGUI m_GUI;
};
}  // namespace scriptbehaviourleveltests_detail

using namespace scriptbehaviourleveltests_detail;

TEST_F(ScriptBehaviourLevelTest, MessagesArriveInTheEnginesOrder)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel(ScriptObject("Probe", "probe") + "," + ScriptObject("Disabled", "probe", R"("m_Enabled": 0)") +
               "," + ScriptObject("Inactive", "probe", "", R"("m_IsActive": false)")));
    RunFrames(2);

    // Awake, OnEnable and Start come once. The default 0.02 s per frame gives one fixed step in
    // each, so the two frames add the same four messages twice: 3 + 2 * 4 = 11 events.
    const std::vector<std::string> expected = {"Awake",      "OnEnable",   "Start",      "FixedUpdate",
                                               "Update",     "LateUpdate", "OnGUI",      "FixedUpdate",
                                               "Update",     "LateUpdate", "OnGUI"};
    EXPECT_EQ(EventsOf("Probe"), expected);
    // A disabled behaviour of an active game object awakes, and nothing more.
    EXPECT_EQ(EventsOf("Disabled"), std::vector<std::string>{"Awake"});
    // One on an inactive game object does not even awake.
    EXPECT_TRUE(EventsOf("Inactive").empty());

    // Enabled later, it gets OnEnable and then Start before its first update.
    Events().clear();
    BehaviourOf("Disabled")->SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(EventsOf("Disabled"),
              (std::vector<std::string>{"OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate", "OnGUI"}));

    // Disabling, then destroying: OnDisable once, then OnDestroy.
    Events().clear();
    // Disabling beforehand uses up the OnDisable message, so the destruction that follows may add
    // OnDestroy and nothing else.
    BehaviourOf("Probe")->SetEnabled(false);
    DestroyObjectHighLevel(FindGameObject("Probe"), false);
    EXPECT_EQ(EventsOf("Probe"), (std::vector<std::string>{"OnDisable", "OnDestroy"}));
}

TEST_F(ScriptBehaviourLevelTest, ComponentMessagesReachScriptMethods)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel(ScriptObject("Probe", "probe")));
    // A message with a boolean argument.
    SetPlayerPause(kPlayerPausedByShell);
    SetPlayerPause(kPlayerRunning);
    // The order of the two pause messages follows from this pair of checks: the one with false is
    // the last event, and the one with true came exactly once.
    EXPECT_EQ(EventsOf("Probe").back(), "OnApplicationPause(false)");
    EXPECT_EQ(CountEvents("Probe.OnApplicationPause(true)"), 1u);
    // Shut down within the body so that the quit and teardown events can be examined; the event
    // list stays readable after the player has ended.
    ShutDown();
    EXPECT_EQ(CountEvents("Probe.OnApplicationQuit"), 1u);
    // The quit message comes before the behaviour is torn down.
    EXPECT_LT(IndexOf("Probe.OnApplicationQuit"), IndexOf("Probe.OnDisable"));
    EXPECT_LT(IndexOf("Probe.OnDisable"), IndexOf("Probe.OnDestroy"));
}

TEST_F(ScriptBehaviourLevelTest, AnExceptionIsLoggedWithTheBehavioursIDAndTheNextBehaviourRuns)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel(ScriptObject("Thrower", "thrower") + "," + ScriptObject("After", "probe")));
    RunFrames(2);
    // One update in each of the two frames shows that the exception ends the thrower's own call
    // and not the pass over the behaviours.
    EXPECT_EQ(CountEvents("After.Update"), 2u);
    const int throwerID = BehaviourOf("Thrower")->GetInstanceID();
    // Two frames give two exceptions, so a behaviour that throws stays in the update list and is
    // called again in the next frame.
    ASSERT_EQ(g_Exceptions.size(), 2u);
    for (const LoggedException& logged : g_Exceptions)
    {
        EXPECT_EQ(logged.instanceID, throwerID);
        EXPECT_NE(logged.message.find("thrown from Update"), std::string::npos) << logged.message;
    }
}

TEST_F(ScriptBehaviourLevelTest, UpdateFollowsTheScriptsExecutionOrderWhateverTheObjectOrder)
{
    // The objects are listed in the reverse of the expected order. If updates followed creation
    // order, the result would be Late, Middle, Early and the test would fail.
    ASSERT_NO_FATAL_FAILURE(StartLevel(ScriptObject("Late", "late") + "," + ScriptObject("Middle", "probe") + "," +
               ScriptObject("Early", "early")));
    Events().clear();
    RunFrames(1);
    std::vector<std::string> updates;
    // Filters the shared event list without sorting it, so the collected names keep the order in
    // which the updates ran.
    for (const std::string& event : Events())
        if (event == "Early.Update" || event == "Middle.Update" || event == "Late.Update")
            updates.push_back(event);
    EXPECT_EQ(updates, (std::vector<std::string>{"Early.Update", "Middle.Update", "Late.Update"}));
}

TEST_F(ScriptBehaviourLevelTest, BehavioursAddedOrRemovedDuringAPassAreSafe)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel(ScriptObject("Adder", "probe") + "," + ScriptObject("Victim", "probe") + R"(, {"name": "Target"})"));
    // One frame gets the start-up messages out of the way; after the clear, the lists below begin
    // with the FixedUpdate of the next frame.
    RunFrames(1);
    Events().clear();
    ScriptProbe::s_DuringUpdate = [](ScriptProbe& probe) {
        // The hook is shared by the ScriptProbe instances, so it has to pick out the one that
        // makes the changes. Adder stands before Victim in the level, which lets it remove Victim
        // before Victim's turn in the same pass.
        if (GameObjectNameOf(probe) != "Adder")
            return;
        // Cleared before the changes are made, so they happen once, although Adder updates again
        // in the second frame.
        ScriptProbe::s_DuringUpdate = nullptr;
        std::string error;
        Component* added = AddComponentByScriptClass(*FindGameObject("Target"), kMonoBehaviourClassID,
                                                     ToScriptingClass(ScriptProbe::StaticClass()), &error);
        EXPECT_NE(added, nullptr) << error;
        // Destroys the component alone. Victim has had its FixedUpdate in this frame but not its
        // Update, which is why no "Update" appears in its list.
        DestroyObjectHighLevel(BehaviourOf("Victim"), false);
    };
    RunFrames(2);
    // The removed one is not called again; the added one awakes at once, starts after the pass and
    // updates from the next one.
    EXPECT_EQ(EventsOf("Victim"), (std::vector<std::string>{"FixedUpdate", "OnDisable", "OnDestroy"}));
    std::vector<std::string> target = EventsOf("Target");
    // Guards the begin() + 3 below, which would run past the end of a shorter list.
    ASSERT_GE(target.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(target.begin(), target.begin() + 3),
              (std::vector<std::string>{"Awake", "OnEnable", "Start"}));
    // Two frames ran, but the component was added during the first one's update pass, so only the
    // second gives it an Update.
    EXPECT_EQ(CountEvents("Target.Update"), 1u);
    EXPECT_LT(IndexOf("Target.Start"), IndexOf("Target.Update"));
}

TEST_F(ScriptBehaviourLevelTest, ACoroutineWaitsForFramesFixedStepsTheEndOfTheFrameAndSeconds)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel(ScriptObject("Runner", "coroutine")));
    // With the start in frame s, the resumes are expected at s + 1 (null), s + 2 (fixed step), s +
    // 2 (end of frame) and s + 5 (seconds). Eight frames leave room for the last of them.
    RunFrames(8);
    // The probe appends the frame number to the event, so "Coroutine.started@3" with the prefix
    // "Coroutine.started@" gives 3. Without such an event the result is -1.
    auto frameOf = [](const std::string& prefix) {
        std::vector<std::string> found = EventsStartingWith(prefix);
        return found.empty() ? -1 : std::stoi(found.front().substr(prefix.size()));
    };
    const int started = frameOf("Coroutine.started@");
    ASSERT_GE(started, 0);
    const int afterNull = frameOf("Coroutine.afterNull@");
    EXPECT_EQ(afterNull, started + 1);
    // A null yield resumes after the next frame's Update, before its LateUpdate.
    EXPECT_LT(IndexOf("Coroutine.Update@" + std::to_string(afterNull)), IndexOf("Coroutine.afterNull@" + std::to_string(afterNull)));
    EXPECT_LT(IndexOf("Coroutine.afterNull@" + std::to_string(afterNull)), IndexOf("Coroutine.LateUpdate@" + std::to_string(afterNull)));
    // WaitForFixedUpdate: after the next fixed step, which comes before that frame's Update.
    const int afterFixed = frameOf("Coroutine.afterFixedUpdate@");
    // The null yield resumed after the Update of its frame, when that frame's fixed step was
    // already over. The next fixed step belongs to the following frame.
    EXPECT_EQ(afterFixed, afterNull + 1);
    EXPECT_LT(IndexOf("Coroutine.afterFixedUpdate@" + std::to_string(afterFixed)), IndexOf("Coroutine.Update@" + std::to_string(afterFixed)));
    // WaitForEndOfFrame: the same frame, after everything else.
    EXPECT_EQ(frameOf("Coroutine.afterEndOfFrame@"), afterFixed);
    EXPECT_LT(IndexOf("Coroutine.LateUpdate@" + std::to_string(afterFixed)), IndexOf("Coroutine.afterEndOfFrame@" + std::to_string(afterFixed)));
    // WaitForSeconds(0.05) at 0.02 s per frame: the third frame after.
    EXPECT_EQ(frameOf("Coroutine.afterSeconds@"), afterFixed + 3);
    // Finished: nothing is left in the behaviour's list.
    EXPECT_TRUE(BehaviourOf("Runner")->GetCoroutineList().IsEmpty());
}

namespace scriptbehaviourleveltests_detail
{
// The frame of the first event that starts with the prefix ("<prefix><frame>"), or -1.
int FrameOf(const std::string& prefix)
{
    std::vector<std::string> found = EventsStartingWith(prefix);
    return found.empty() ? -1 : std::stoi(found.front().substr(prefix.size()));
}
}  // namespace scriptbehaviourleveltests_detail

TEST_F(ScriptBehaviourLevelTest, WaitForSecondsCountsGameTimeAtTheTimeScale)
{
    struct Case
    {
        float timeScale;
        int frames;  // until 0.05 s of game time have passed at 0.02 s of real time per frame
    };
    // Game time per frame is 0.02 s times the scale. At 1 it passes 0.05 s in the third frame
    // (0.06), at 2 in the second (0.08). At 0.4 a frame adds 0.008 s, so six frames give 0.048 and
    // the seventh is needed (0.056).
    const Case cases[] = {{1.0f, 3}, {2.0f, 2}, {0.4f, 7}};
    for (const Case& c : cases)
    {
        Events().clear();
        // Statics carry the case to the probe, whose instance exists only once the level has
        // started, so they are set before StartLevel.
        SecondsProbe::s_TimeScale = c.timeScale;
        SecondsProbe::s_Seconds = 0.05f;
        ASSERT_NO_FATAL_FAILURE(StartLevel(ScriptObject("Waiter", "seconds")));
        // Ten frames cover the longest case, which takes seven, and the frames before the wait
        // begins.
        RunFrames(10);
        const int waiting = FrameOf("Seconds.waiting@");
        ASSERT_GE(waiting, 0) << c.timeScale;
        // Comparing the difference makes the result independent of the frame in which the wait
        // began. A wait that never ended gives -1 minus that frame, which matches no case.
        EXPECT_EQ(FrameOf("Seconds.resumed@") - waiting, c.frames) << c.timeScale;
        // The next round compiles the data folder again, which is allowed only after the player
        // has stopped.
        ShutDown();
        // Starts the next round from a default player state, so nothing kept there by this run
        // reaches the next StartPlayer.
        GetPlayerState() = PlayerState();
    }

    // Stopped time: the wait lasts until time runs again, and then for its whole length.
    Events().clear();
    // Only the scale changes here; the wait keeps the 0.05 s set in the loop above.
    SecondsProbe::s_TimeScale = 0.0f;
    ASSERT_NO_FATAL_FAILURE(StartLevel(ScriptObject("Waiter", "seconds")));
    // Twenty frames are 0.4 s of real time, eight times the wait, so a wait counted in real time
    // would be over by now.
    RunFrames(20);
    ASSERT_GE(FrameOf("Seconds.waiting@"), 0);
    EXPECT_EQ(FrameOf("Seconds.resumed@"), -1);
    GetTimeManager()->SetTimeScale(1.0f);
    int framesRun = 0;
    // Runs frame by frame until the resume event shows up and gives up after ten, so a wait that
    // never ends fails the check below and does not hang the test.
    for (; FrameOf("Seconds.resumed@") < 0 && framesRun < 10; ++framesRun)
        RunFrames(1);
    // The stopped frames added no game time, so the full 0.05 s is still ahead: 0.04 s after two
    // frames, 0.06 s after three.
    EXPECT_EQ(framesRun, 3);
    // The scale is static and would otherwise stay at zero for whichever level next uses the
    // probe.
    SecondsProbe::s_TimeScale = 1.0f;
}

TEST_F(ScriptBehaviourLevelTest, ScriptComponentsAreAddedByNameAndByTheirClassesRules)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel(R"({"name": "Host"})"));
    GameObject& host = *FindGameObject("Host");
    std::string error;
    ASSERT_NE(AddComponentByName(host, "ScriptProbe", &error), nullptr) << error;
    // Checked before any frame has run: a component added to an active game object awakes within
    // the call.
    EXPECT_EQ(CountEvents("Host.Awake"), 1u);

    // NeedsProbe requires a ScriptProbe (there is one) and allows one NeedsProbe per game object.
    ASSERT_NE(AddComponentByName(host, "NeedsProbe", &error), nullptr) << error;
    // The first NeedsProbe is still on the host, so this second request has to return null and
    // fill in the error text.
    EXPECT_EQ(AddComponentByName(host, "NeedsProbe", &error), nullptr);
    EXPECT_NE(error.find("Can't add 'NeedsProbe' to Host because a 'NeedsProbe' is already added"), std::string::npos)
        << error;

    // Unlike Host, this object has no ScriptProbe, so adding NeedsProbe has to bring one along.
    // The single "Bare.Awake" counted below is the trace it leaves.
    GameObject& bare = CreateGameObjectWithComponents("Bare", {"Transform"});
    ASSERT_NE(AddComponentByName(bare, "NeedsProbe", &error), nullptr) << error;
    EXPECT_EQ(CountEvents("Bare.Awake"), 1u) << "the required ScriptProbe was added first";

    // A script object class cannot be a component.
    EXPECT_EQ(AddComponentByName(bare, "NoSuchScript", &error), nullptr);
}

TEST_F(ScriptBehaviourLevelTest, TheBundleCheckFindsThePlayersScriptsAndTheirHashes)
{
    // No game objects are needed: the lookup works from the scripts that the MonoManager in Scene
    // lists.
    ASSERT_NO_FATAL_FAILURE(StartLevel(""));
    uint32_t hash = 0;
    EXPECT_TRUE(FindPlayerScriptHash("ScriptProbe", "", "PlayerTestScripts.dll", hash));
    // 0x1234 is 4660, the "m_PropertiesHash" of the "probe" script in Scene; the two numbers have
    // to change together.
    EXPECT_EQ(hash, 0x1234u);
    // Class and assembly match, but no script in Scene carries "Other", so a matching class name
    // alone is not enough.
    EXPECT_FALSE(FindPlayerScriptHash("ScriptProbe", "Other", "PlayerTestScripts.dll", hash));
}

TEST_F(ScriptBehaviourLevelTest, AClonedScriptComponentKeepsItsClassAndFieldValues)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel(ScriptObject("Counter", "counting")));
    MonoBehaviour* original = BehaviourOf("Counter");
    auto* counter = dynamic_cast<CountingProbe*>(original->GetInstance());
    ASSERT_NE(counter, nullptr);
    // Set on the running instance, not in the level data. A clone made from the compiled data or
    // from a new instance's defaults would therefore not show 41.
    counter->m_Count = 41;

    auto* clone = static_cast<GameObject*>(CloneSingle(*FindGameObject("Counter")));
    ASSERT_NE(clone, nullptr);
    // Reached through the clone itself, since a lookup by name could return the original's
    // component.
    MonoBehaviour* copied = ToMonoBehaviour(clone->QueryComponentExactClass(kMonoBehaviourClassID));
    ASSERT_NE(copied, nullptr);
    // The copy refers to the same script object as the original; the script itself is not cloned.
    EXPECT_EQ(copied->GetScript().GetInstanceID(), original->GetScript().GetInstanceID());
    auto* copiedCounter = dynamic_cast<CountingProbe*>(copied->GetInstance());
    ASSERT_NE(copiedCounter, nullptr);
    // Without this check the comparison of the counts would also pass if both components shared
    // one instance.
    EXPECT_NE(copiedCounter, counter);
    EXPECT_EQ(copiedCounter->m_Count, 41);
}

TEST_F(ScriptBehaviourLevelTest, EveryDeclaredInternalCallResolvesToItsDeclaredType)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel(""));
    RegisterScriptApiCoreClasses();
    // With nothing declared, the check below would report no problems without having tested
    // anything.
    EXPECT_FALSE(GetDeclaredInternalCalls().empty());
    // Every declared call resolves to its type, but those awaiting the later work that registers
    // them; each of these is still unregistered (else it leaves the list).
    EXPECT_EQ(CheckScriptingInternalCalls(), std::vector<std::string>{});
    for (const AwaitedInternalCall& awaited : GetAwaitedInternalCalls())
        EXPECT_EQ(ResolveInternalCall(awaited.signature), nullptr) << awaited.signature << " is registered by now";

    // A function registered with another type is refused by name and type, loudly.
    RegisterInternalCall("ZelvoEngine.MonoBehaviour::StopAllCoroutines", +[](managed::Object*, int) {});
    // The function just registered takes an extra int, so its type no longer matches the declared
    // void(managed::Object*). It has replaced the right one, and the check that found nothing
    // before now reports exactly one problem.
    std::vector<std::string> problems = CheckScriptingInternalCalls();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("ZelvoEngine.MonoBehaviour::StopAllCoroutines() is registered as"), std::string::npos)
        << problems[0];
    // Asking with the declared type gives null and not the mismatched function, which would be
    // called with the wrong arguments. The log then names the type that was registered.
    EXPECT_EQ(ResolveInternalCallChecked("ZelvoEngine.MonoBehaviour::StopAllCoroutines()", typeid(void(managed::Object*))),
              nullptr);
    EXPECT_TRUE(m_Log.Contains("is registered as void (managed::Object*, int)"));
    // Registers the right functions again over the wrong one, and the empty result that follows
    // confirms it, so the mismatch does not outlast this test.
    RegisterBridgeInternalCalls();
    EXPECT_EQ(CheckScriptingInternalCalls(), std::vector<std::string>{});
}

#ifndef NDEBUG
TEST_F(ScriptBehaviourLevelTest, StartUpOfATestBuildEndsOnADeclaredCallThatNothingRegisters)
{
    // In this style the child process starts the test program anew and runs this test up to the
    // death statement, instead of continuing from a fork of a process that may already have
    // threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The undeclared-elsewhere call is a static inside the statement, so it is constructed only in
    // the child process. The declared calls that other tests check in this process are not
    // affected. The expected text is a regular expression, hence the escaped dots and parentheses.
    EXPECT_DEATH(
        {
            static const InternalCall<void()> unregistered("PlayerTests.Pending::Unregistered()");
            StartScripting();
        },
        "Scripting start-up: Internal call PlayerTests\\.Pending::Unregistered\\(\\) is not registered");
}
#endif
