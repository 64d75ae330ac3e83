/*
 * Builds the surroundings a bridge test runs in and takes them down again. The constructor empties
 * the event list and installs the clock, the delayed-call manager and the script manager; the
 * destructor removes the test's objects before those managers. Time moves only when a test calls
 * RunFrame or sets the clock.
 */
#include "Runtime/Mono/Tests/BridgeTestSupport.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/Tests/BridgeTestScripts.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace bridgetest
{
void StartBridgeOnce()
{
    StartScriptingEngineOnce();
    // Must precede CreateScriptManager, which is given this assembly's name.
    SetScriptAssemblyLoader(kBridgeTestAssembly, &OpenBridgeTestAssembly);
}

std::vector<std::string>& Events()
{
    // One list serves the whole process, which is why each fixture clears it.
    static std::vector<std::string> s_Events;
    return s_Events;
}

BridgeTest::BridgeTest()
{
    StartBridgeOnce();
    Events().clear();
    SetGameTimeSource(&m_Clock);
    m_DelayedCalls = CreateManagerFromCode(kDelayedCallManagerClassID);
    SetManagerInContext(ManagerContext::kDelayedCallManager, m_DelayedCalls);
    m_Manager = CreateScriptManager({kEngineAssemblyName, kBridgeTestAssembly});
    // Cleared last, so that messages from the setup cannot satisfy a test's log check.
    m_Log.Clear();
}

BridgeTest::~BridgeTest()
{
    // IDs are kept instead of pointers because a test may have destroyed an object already; its
    // lookup then gives null.
    for (int id : m_Created)
        if (Object* object = Object::IDToPointer(id))
            DestroyObjectHighLevel(object, true);
    static_cast<DelayedCallManager*>(m_DelayedCalls)->ClearAll();
    DeleteObject(m_DelayedCalls);
    DeleteObject(m_Manager);
    // The clock is a member of this fixture and must not stay installed after it.
    SetGameTimeSource(nullptr);
}

MonoBehaviour* BridgeTest::AddScript(managed::Class* scriptClass, const char* name)
{
    GameObject& gameObject = CreateGameObjectWithComponents(name, {"Transform"});
    m_Created.push_back(gameObject.GetInstanceID());
    std::string error;
    Component* added = AddComponentByScriptClass(gameObject, kMonoBehaviourClassID, ToScriptingClass(scriptClass), &error);
    EXPECT_NE(added, nullptr) << error;
    return ToMonoBehaviour(added);
}

void BridgeTest::RunDelayedCalls(int mask)
{
    static_cast<DelayedCallManager*>(m_DelayedCalls)->Update(mask);
}

void BridgeTest::RunFrame(double seconds)
{
    // The clock moves before the passes, so calls that fall due are judged by the new time and
    // frame.
    m_Clock.time += seconds;
    ++m_Clock.frame;
    RunDelayedCalls(kRunFrameStart);
    RunDelayedCalls(kRunFixedStep);
    RunDelayedCalls(kRunAfterUpdate);
    RunDelayedCalls(kRunEndOfFrame);
}

std::vector<std::string> BridgeTest::EventsWithPrefix(const std::string& prefix) const
{
    std::vector<std::string> found;
    // Matches at the start only: "Recorder." turns "Recorder.Awake" into "Awake" but skips
    // "DerivedRecorder.Update".
    for (const std::string& event : Events())
        if (event.rfind(prefix, 0) == 0)
            found.push_back(event.substr(prefix.size()));
    return found;
}
}  // namespace bridgetest
