/*
 * Ties a native component to an instance of a script class and calls the script's methods through
 * a method table borrowed from the class's cache. SetScript and SetScriptClass lead to
 * SetClassAndRebuild, which takes the behaviour out of the managers, replaces the instance and
 * puts it back. AddToManager queues the delayed Start, links the list nodes and runs Awake and
 * OnEnable; RemoveFromManager unlinks, runs OnDisable and cancels the Start. A script call may
 * destroy the behaviour, so life-cycle code holds the instance in a managed::Ref and tests
 * IsWrapperAlive before it goes on.
 */
#include "Runtime/Mono/MonoBehaviour.h"

#include "Platform/Managed/Managed.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/SlotPool.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Mono/BehaviourHooks.h"
#include "Runtime/Mono/BehaviourSlots.h"
#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptFieldCommands.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvoke.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentListVersion.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Objects/ObjectTable.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/RenamedFieldRegistry.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace monobehaviour_detail
{
// Values applied by the animation system.
constexpr int kAnimationAwakeFromLoad = 16;
// The first fixed-step, after-update or frame-start pass that comes, sorted before every other call.
constexpr int kDelayedStartModes = kRunFixedStep | kRunAfterUpdate | kRunFrameStart;
constexpr float kDelayedStartTime = -10.0f;

// A depth and not a flag, because a script constructor may create another behaviour: the count
// goes from 1 to 2 and back to 1, and IsRunningScriptConstructor stays true until the outer
// constructor ends.
thread_local int t_ScriptConstructorDepth = 0;

// The method table of a behaviour without a usable script: every fixed slot null, so that an
// update reads its slot without first testing for a table.
constexpr ScriptingMethodRef kNoMethods[kFixedScriptMethodCount] = {};

// The result can be null, as NewMonoBehaviour returns null when the pool has no slot to give.
Object* ProduceMonoBehaviour(MemoryLabel label, ObjectCreationMode)
{
    return NewMonoBehaviour(label);
}

void RegisterMonoBehaviourClassRecord()
{
    // The class registered next names Behaviour as its base, so that record has to exist first.
    RegisterBaseClassIfMissing(kBehaviourClassID);
    Object::RegisterClass(kMonoBehaviourClassID, kBehaviourClassID, "MonoBehaviour", sizeof(MonoBehaviour),
                          ProduceMonoBehaviour, false);
}

// A managed or standard exception from the constructor is logged and stops here, so the rebuild
// ends normally and the behaviour keeps its instance. The ID was read before the constructor ran,
// so the handlers do not touch the behaviour itself.
void RunScriptConstructor(managed::Object* instance, int instanceID)
{
    ++t_ScriptConstructorDepth;
    try
    {
        instance->GetClass()->RunDefaultConstructor(instance);
    }
    catch (const managed::ManagedException& thrown)
    {
        LogScriptingException(thrown.GetException().Get(), instanceID);
    }
    catch (const std::exception& thrown)
    {
        // A native exception is wrapped in a managed one so that both kinds go through the same
        // log call.
        LogScriptingException(managed::New<managed::Exception>(managed::String::FromUtf8(thrown.what())).Get(),
                              instanceID);
    }
    --t_ScriptConstructorDepth;
}
}  // namespace monobehaviour_detail

using namespace monobehaviour_detail;

MonoBehaviour* NewMonoBehaviour(MemoryLabel label)
{
    SlotPool& slots = GetBehaviourSlots();
    void* slot = slots.Allocate();
    if (slot == nullptr)
        return nullptr;
    try
    {
        return new (slot) MonoBehaviour(label);
    }
    catch (...)
    {
        // Placement new does not give the slot back when the constructor throws, so it is returned
        // to the pool here before the exception goes on.
        slots.TryDeallocate(slot);
        throw;
    }
}

MonoBehaviour::MonoBehaviour(MemoryLabel label)
    : Behaviour(label), m_Methods(kNoMethods), m_UpdateNode(this), m_FixedUpdateNode(this), m_LateUpdateNode(this),
      m_GUINode(this), m_RenderObjectNode(this)
{
}

// Only the release of the instance happens under the object table lock. The lock is dropped before
// coroutines, GUI state and audio filter are torn down, so the hooks are called without it.
MonoBehaviour::~MonoBehaviour()
{
    {
        Mutex::AutoLock lock(GetObjectTableLock());
        ReleaseMonoInstance();
    }
    // The first coroutine is fetched anew on each turn because Stop changes the list. The loop
    // relies on Stop taking the coroutine out; one left in the list would keep it running forever.
    while (!m_Coroutines.IsEmpty())
        Coroutine::Stop(m_Coroutines.First());
    if (m_GUIState != nullptr && GetBehaviourGUIHooks().destroyGUIState != nullptr)
        GetBehaviourGUIHooks().destroyGUIState(m_GUIState);
    m_GUIState = nullptr;
    UnlinkListNodes();
    if (m_AudioFilter != nullptr && GetBehaviourAudioHooks().destroyFilter != nullptr)
        GetBehaviourAudioHooks().destroyFilter(m_AudioFilter);
}

void MonoBehaviour::ReleaseAudioFilter()
{
    if (m_AudioFilter != nullptr && GetBehaviourAudioHooks().destroyFilter != nullptr)
        GetBehaviourAudioHooks().destroyFilter(m_AudioFilter);
    // Cleared so that the destructor does not destroy the filter a second time after
    // ReleaseMainThreadResources.
    m_AudioFilter = nullptr;
}

// Does part of the tear-down ahead of the destructor and leaves each released member in its empty
// state, because the destructor goes through the same members again. The managed reference is not
// touched here; ReleaseMonoInstance drops it.
int MonoBehaviour::ReleaseMainThreadResources()
{
    UnlinkListNodes();
    ReleaseAudioFilter();
    // m_Methods points into a table owned by the script cache, so it is redirected to the empty
    // table before the cache is released.
    m_Methods = kNoMethods;
    m_MethodCount = 0;
    MonoScriptCache::Release(m_ScriptCache);
    m_ScriptCache = nullptr;
    return Behaviour::ReleaseMainThreadResources();
}

// All five nodes are removed whatever the script defines: a script with only an Update method has
// linked just one of them. Removal must therefore accept a node that is in no list.
void MonoBehaviour::UnlinkListNodes()
{
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_GUINode.RemoveFromList();
    m_RenderObjectNode.RemoveFromList();
}

// ---- Instance and script ----

managed::Object* MonoBehaviour::GetInstance() const
{
    return ToManagedObject(GetManagedReference());
}

managed::Class* MonoBehaviour::GetScriptingClass() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetScriptClass() : nullptr;
}

int MonoBehaviour::GetScriptType() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetScriptType() : kScriptClassNotInitialized;
}

bool MonoBehaviour::IsScriptObject() const
{
    int type = GetScriptType();
    return type == kScriptableObjectScript || type == 2;
}

// A slot outside the table gives a null method reference. Without a usable script the count is 0,
// so even slot 0 is refused.
ScriptingMethodRef MonoBehaviour::GetMethod(int slot) const
{
    if (slot < 0 || slot >= m_MethodCount)
        return ScriptingMethodRef();
    return m_Methods[slot];
}

// The script is looked up by its instance ID on each call and not kept as a pointer, so a script
// that is not loaded gives null. An ID that belongs to an object of another type gives null as
// well, through the dynamic_cast.
MonoScript* MonoBehaviour::ResolveScript() const
{
    return dynamic_cast<MonoScript*>(InstanceIDToObjectThreadSafe(m_Script.GetInstanceID()));
}

// The script asset's name comes first. The class name serves a behaviour that was bound to a class
// without an asset, and the result is empty when there is neither.
std::string MonoBehaviour::GetScriptClassName() const
{
    if (MonoScript* script = ResolveScript())
        return script->GetName();
    managed::Class* klass = GetScriptingClass();
    return klass != nullptr ? ScriptingClassGetName(klass) : std::string();
}

std::string MonoBehaviour::GetFullScriptClassName() const
{
    if (MonoScript* script = ResolveScript())
        return script->GetScriptFullClassName();
    managed::Class* klass = GetScriptingClass();
    if (klass == nullptr)
        return std::string();
    std::string nameSpace = ScriptingClassGetNamespace(klass);
    // Namespace "Game" and class "Door" give "Game.Door"; without a namespace the result is
    // "Door".
    return nameSpace.empty() ? std::string(ScriptingClassGetName(klass)) : nameSpace + "." + ScriptingClassGetName(klass);
}

int MonoBehaviour::GetExecutionOrder() const
{
    MonoScript* script = ResolveScript();
    return script != nullptr ? script->GetExecutionOrder() : 0;
}

void MonoBehaviour::SetScript(MonoScript* script)
{
    SetScript(PPtr<MonoScript>(script));
}

void MonoBehaviour::SetScript(PPtr<MonoScript> script)
{
    // Setting the same script again rebuilds nothing, so the instance and its field values
    // survive.
    if (script.GetInstanceID() == m_Script.GetInstanceID())
    {
        if (GetScriptingClass() == nullptr && IsPlayMode())
            WarningStringObject("The referenced script on this Behaviour is missing!", GetInstanceID());
        return;
    }
    // Stored before resolving because ResolveScript reads m_Script. The reference stays even when
    // no script is found, and the rebuild then runs with a null class.
    m_Script = script;
    MonoScript* resolved = ResolveScript();
    SetClassAndRebuild(resolved != nullptr ? resolved->GetScriptClass() : nullptr, nullptr, resolved);
}

// A null class only warns and leaves the present script in place. Otherwise the method looks for a
// script asset that owns the class, so that m_Script can refer to it.
void MonoBehaviour::SetScriptClass(managed::Class* scriptClass, managed::Object* existingInstance)
{
    if (scriptClass == nullptr)
    {
        WarningStringObject("The referenced script on this Behaviour is missing!", GetInstanceID());
        return;
    }
    if (MonoScript* script = GetMonoManager().FindScriptByClass(scriptClass))
    {
        const char* name = ScriptingClassGetName(scriptClass);
        if (!IsValidScriptType(script->GetScriptType()))
            ErrorString(FormatString("Instance of %s couldn't be created. The the script class needs to derive from "
                                     "ScriptableObject.",
                                     name));
        else if (script->GetScriptClass() != nullptr && existingInstance == nullptr)
        {
            // SetScript creates a new instance, so this path is for callers that brought none. An
            // existing instance takes the last branch, which sets m_Script itself and passes the
            // instance on.
            SetScript(PPtr<MonoScript>(script));
            return;
        }
        else if (script->GetScriptClass() == nullptr)
            ErrorString(FormatString("Instance of %s couldn't be created. All script needs to successfully compile "
                                     "first!",
                                     name));
        else
        {
            m_Script = PPtr<MonoScript>(script);
            SetClassAndRebuild(scriptClass, existingInstance, script);
            return;
        }
    }
    SetClassAndRebuild(scriptClass, existingInstance, nullptr);
}

// Takes over the script but no field values. The class is the fallback for a source without a
// script asset; if the source has no class either, SetScriptClass warns and this behaviour stays
// as it was.
void MonoBehaviour::CopyScriptFrom(const MonoBehaviour& other)
{
    if (other.ResolveScript() != nullptr)
        SetScript(other.m_Script);
    else
        SetScriptClass(other.GetScriptingClass(), nullptr);
}

// The reset steps come first so that their values are in place when AwakeFromLoad may run the
// script's Awake.
void MonoBehaviour::FinishCreatedObject()
{
    Reset();
    ResetToContextDefaults();
    AwakeFromLoad(kCreatedAwakeFromLoad);
}

// Membership in the managers depends on the method table: it decides which nodes are linked and
// whether a Start is queued. So the behaviour leaves while the old table and instance still exist,
// which lets the old script get its OnDisable, and enters again with the new ones. One that was
// not in the managers stays out.
void MonoBehaviour::SetClassAndRebuild(managed::Class* scriptClass, managed::Object* existingInstance,
                                       MonoScript* script)
{
    const bool wasAdded = IsAddedToManager();
    if (wasAdded)
        RemoveFromManager();
    RebuildMonoInstance(scriptClass, existingInstance, script);
    if (wasAdded)
        AddToManager();
}

// Brings the behaviour to the state without a script instance. m_Script is left alone, so the
// reference survives and is still written by TransferWrite.
void MonoBehaviour::ReleaseMonoInstance()
{
    // A search by script class no longer finds this component.
    AdvanceComponentListVersion();
    if (GetManagedReference() != nullptr)
        SetManagedReference(nullptr);
    m_Methods = kNoMethods;
    m_MethodCount = 0;
    MonoScriptCache::Release(m_ScriptCache);
    m_ScriptCache = nullptr;
}

// Drops the old instance, acquires the cache, takes over the method table, then adopts the given
// instance or creates one. With an unusable script type or a failed creation it stops early: the
// cache stays but GetInstance gives null, and the life-cycle methods then skip the script.
void MonoBehaviour::RebuildMonoInstance(managed::Class* scriptClass, managed::Object* existingInstance,
                                        MonoScript* script)
{
    ReleaseMonoInstance();
    if (script != nullptr)
        m_ScriptCache = AcquireMonoScriptCache(script->GetScriptClass(), script->IsEditorScript() ? 1 : 0, this);
    else
        m_ScriptCache = AcquireMonoScriptCache(scriptClass, 2, this);

    if (!IsValidScriptType(m_ScriptCache->GetScriptType()))
    {
        if (IsPlayMode())
            WarningStringObject(GetScriptTypeMessage(m_ScriptCache->GetScriptType(), GetFullScriptClassName()),
                                GetInstanceID());
        return;
    }
    const std::vector<ScriptingMethodRef>& table = m_ScriptCache->GetMethodTable();
    // The update path reads the fixed slots directly, so a table too short to hold them all is not
    // used and kNoMethods stays in place.
    if (table.size() >= kFixedScriptMethodCount)
    {
        m_Methods = table.data();
        m_MethodCount = static_cast<int>(table.size());
    }

    // A given instance counts as already constructed: it is linked to this behaviour and no
    // constructor runs.
    if (existingInstance != nullptr)
    {
        CreateScriptingWrapper(existingInstance, this);
        AdvanceComponentListVersion();
        return;
    }
    managed::Ref<managed::Object> instance;
    {
        // The memory scope covers only the creation of the instance. It ends before the
        // constructor runs, so objects the constructor creates are allocated outside it.
        const managed::ObjectMemoryScope packed(GetScriptInstanceMemory());
        instance = ScriptingObjectNew(m_ScriptCache->GetScriptClass());
    }
    if (instance.IsNull())
    {
        if (IsPlayMode())
            WarningStringObject(FormatString("The script behaviour '%s' could not be instantiated!",
                                             GetFullScriptClassName().c_str()),
                                GetInstanceID());
        return;
    }
    // The link between instance and behaviour is made before the constructor runs, since the
    // constructor may already use the component.
    managed::Object* wrapper = CreateScriptingWrapper(instance.Get(), this);
    // Searches by script class find it from here on, also from its constructor.
    AdvanceComponentListVersion();
    RunScriptConstructor(wrapper, ScriptingWrapperToInstanceID(wrapper));
}

// ---- Life cycle ----

void MonoBehaviour::AwakeFromLoad(AwakeFromLoadMode mode)
{
    GameObject* gameObject = GetGameObjectPtr();
    // Done before the instance test, so the mask is also updated for a behaviour whose script gave
    // no instance.
    if (gameObject != nullptr)
        gameObject->UpdateMessageMask();
    managed::Ref<managed::Object> instance(GetInstance());
    if (instance.IsNull())
    {
        Behaviour::AwakeFromLoad(mode);
        return;
    }
    const bool active = gameObject != nullptr && gameObject->IsActiveInHierarchy();
    if ((mode & kAnimationAwakeFromLoad) != 0 && active)
    {
        CallMethodInactive(GetMethod(kScriptOnDidApplyAnimationProperties));
        if (!IsWrapperAlive(instance))
            return;
    }
    // An enabled behaviour on an active game object gets its Awake in AddToManager, so only the
    // other cases are handled here. Without a game object "active" is false, so a script object
    // gets Awake and OnEnable at this point. A disabled component on an active object gets Awake
    // alone, and a component on an inactive object gets neither yet.
    if (!(GetEnabled() && active))
    {
        if (IsScriptObject() && !DidAwake())
        {
            CallAwake();
            if (!IsWrapperAlive(instance))
                return;
            if (HasMethod(kScriptOnEnable))
                CallMethodInactive(GetMethod(kScriptOnEnable));
            if (!IsWrapperAlive(instance))
                return;
        }
        else if (!IsScriptObject() && !DidAwake() && active)
        {
            CallAwake();
            if (!IsWrapperAlive(instance))
                return;
        }
    }
    Behaviour::AwakeFromLoad(mode);
}

void MonoBehaviour::ResetToContextDefaults()
{
    // "Reset" is an editing step; the player is always in play mode.
    if (!IsPlayMode())
        CallMethodByName("Reset");
}

// With a game object the name is left to Behaviour; m_Name counts only without one. SetName makes
// the same split, so both must change together.
const char* MonoBehaviour::GetName() const
{
    if (GetGameObjectPtr() != nullptr)
        return Behaviour::GetName();
    return m_Name.c_str();
}

void MonoBehaviour::SetName(const char* name)
{
    if (GetGameObjectPtr() != nullptr)
        Behaviour::SetName(name);
    else
        m_Name = name != nullptr ? name : "";
}

// The flag is set before the script runs, so a nested activation does not awake it twice. It is
// also set when the script has no Awake method, because OnDisable and OnDestroy are called only
// after DidAwake.
void MonoBehaviour::CallAwake()
{
    m_DidAwake = 1;
    if (!HasMethod(kScriptAwake))
        return;
    managed::Ref<managed::Object> instance(GetInstance());
    // A failed Awake disables the behaviour. AddToManager sees that in GetEnabled and returns
    // before OnEnable.
    if (!CallMethodInactive(GetMethod(kScriptAwake)) && IsWrapperAlive(instance))
        SetEnabled(false);
}

void MonoBehaviour::AddToManager()
{
    managed::Ref<managed::Object> instance(GetInstance());
    if (instance.IsNull())
        return;
    // The queued call starts scripts that have no update method. For the others the first update
    // may come earlier and start them, and m_DidStart then turns the queued call into a no-op.
    if (HasMethod(kScriptStart) || HasMethod(kScriptMain))
        if (DelayedCallManager* calls = GetDelayedCallManager())
            calls->CallDelayed(&DelayedStartCall, PPtr<Object>(this), nullptr, nullptr, kDelayedStartModes,
                               kDelayedStartTime, 0.0f);
    // Linked before Awake and OnEnable run, so a script that disables itself in one of them has
    // its nodes taken out again by RemoveFromManager.
    AddBehaviourCallbacksToManagers();
    if (!DidAwake())
    {
        CallAwake();
        if (!IsWrapperAlive(instance) || !GetEnabled())
            return;
    }
    // Read after Awake on purpose: Awake may have deactivated the game object while the behaviour
    // is still enabled, and OnEnable must not run then.
    GameObject* gameObject = GetGameObjectPtr();
    if (HasMethod(kScriptOnEnable) && gameObject != nullptr && gameObject->IsActiveInHierarchy())
    {
        CallMethodInactive(GetMethod(kScriptOnEnable));
        if (!IsWrapperAlive(instance) || !GetEnabled())
            return;
    }
    AddExternalDependencyCallbacksToManagers();
}

// Only nodes whose method the script defines are linked, so a pass does not visit behaviours with
// nothing to call. The execution order applies to the three update managers; the render and GUI
// lists keep the order in which behaviours were added.
void MonoBehaviour::AddBehaviourCallbacksToManagers()
{
    const int order = GetExecutionOrder();
    if (HasMethod(kScriptUpdate))
        GetBehaviourManager().AddBehaviour(m_UpdateNode, order);
    if (HasMethod(kScriptFixedUpdate))
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, order);
    if (HasMethod(kScriptLateUpdate))
        GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, order);
    if (HasMethod(kScriptOnRenderObject))
        GetRenderObjectBehaviourList().PushBack(m_RenderObjectNode);
    if (HasMethod(kScriptOnGUI))
        GetGUIBehaviourList().PushBack(m_GUINode);
}

void MonoBehaviour::AddExternalDependencyCallbacksToManagers()
{
    const BehaviourCameraHooks& camera = GetBehaviourCameraHooks();
    // The camera hooks are optional function pointers, so each one is tested before use.
    if (HasMethod(kScriptOnRenderImage) && camera.findCamera != nullptr && camera.addImageFilter != nullptr)
    {
        if (Component* cameraComponent = camera.findCamera(*this))
        {
            const CommonScriptingClasses& common = GetMonoManager().GetCommonClasses();
            const managed::Method* method = GetMethod(kScriptOnRenderImage).method;
            // The two flags come from attributes on the script's OnRenderImage method; when the
            // attribute class itself is not available, the flag is false.
            bool toLDR = common.imageEffectTransformsToLDR != nullptr &&
                         ScriptingMethodHasAttribute(method, common.imageEffectTransformsToLDR);
            bool opaque = common.imageEffectOpaque != nullptr &&
                          ScriptingMethodHasAttribute(method, common.imageEffectOpaque);
            camera.addImageFilter(*cameraComponent, *this,
                                  [](MonoBehaviour& behaviour, Object* source, Object* destination) {
                                      behaviour.RenderImageFilter(source, destination);
                                  },
                                  toLDR, opaque);
        }
    }
    const BehaviourAudioHooks& audio = GetBehaviourAudioHooks();
    // The filter outlives a disable: RemoveFromManager only switches its bypass on, and this
    // switches it off again.
    if (void* dsp = GetAudioFilterDSP())
        if (audio.setBypass != nullptr)
            audio.setBypass(dsp, false);
}

void MonoBehaviour::RemoveFromManager()
{
    // Comes before the instance test and before script code, so the nodes leave the lists even
    // without an instance, and OnDisable runs when no update pass can reach the behaviour through
    // them.
    UnlinkListNodes();
    managed::Ref<managed::Object> instance(GetInstance());
    if (instance.IsNull())
        return;
    const BehaviourCameraHooks& camera = GetBehaviourCameraHooks();
    if (HasMethod(kScriptOnRenderImage) && camera.findCamera != nullptr && camera.removeImageFilter != nullptr)
        if (Component* cameraComponent = camera.findCamera(*this))
            camera.removeImageFilter(*cameraComponent, *this);
    // A script that never had its Awake is not told that it was disabled.
    if (DidAwake())
    {
        if (HasMethod(kScriptOnDisable))
            CallMethodInactive(GetMethod(kScriptOnDisable));
        if (!IsWrapperAlive(instance))
            return;
        if (HasMethod(kScriptOnDisableInternal))
            CallMethodInactive(GetMethod(kScriptOnDisableInternal));
        if (!IsWrapperAlive(instance))
            return;
    }
    // m_DidStart is not changed here. A behaviour disabled before its first Start is queued again
    // by the next AddToManager and starts then.
    if (HasMethod(kScriptStart) || HasMethod(kScriptMain))
        CancelDelayedStart();
    if (m_AudioFilter != nullptr)
    {
        const BehaviourAudioHooks& audio = GetBehaviourAudioHooks();
        if (audio.getFilterDSP != nullptr && audio.setBypass != nullptr)
            audio.setBypass(audio.getFilterDSP(m_AudioFilter), true);
    }
}

void MonoBehaviour::CancelDelayedStart()
{
    // Function, instance ID and null arguments match the call queued in AddToManager; if one side
    // changes, the other must follow or the cancel no longer finds it.
    if (DelayedCallManager* calls = GetDelayedCallManager())
        calls->CancelCallDelayed(GetInstanceID(), &DelayedStartCall, nullptr, nullptr);
}

void MonoBehaviour::OnWillDestroy()
{
    // Reached again when the script's destroy step destroys its own game object immediately.
    if (m_IsDestroying != 0)
    {
        ErrorStringObject("DestroyImmediate should not be called on the same game object when destroying a "
                          "MonoBehaviour",
                          GetInstanceID());
        return;
    }
    m_IsDestroying = 1;
    managed::Ref<managed::Object> instance(GetInstance());
    // Without an Awake there is no OnDestroy either, for example for a component whose game object
    // was never active.
    if (instance.IsNull() || !DidAwake())
        return;
    // A component gets its OnDisable from RemoveFromManager, while a script object gets it here,
    // ahead of OnDestroy.
    if (IsScriptObject())
    {
        if (HasMethod(kScriptOnDisable))
            CallMethodInactive(GetMethod(kScriptOnDisable));
        if (IsWrapperAlive(instance) && HasMethod(kScriptOnDisableInternal))
            CallMethodInactive(GetMethod(kScriptOnDisableInternal));
    }
    if (IsWrapperAlive(instance) && HasMethod(kScriptOnDestroy))
        CallMethodInactive(GetMethod(kScriptOnDestroy));
}

void MonoBehaviour::Deactivate(DeactivateOperation operation)
{
    // RemoveFromManager leaves coroutines alone; they end here, before the base class deactivates.
    StopAllCoroutines();
    Behaviour::Deactivate(operation);
}

// Reached from the delayed call and from the first update, whichever comes first. The flag is set
// before script code runs, so the second route or a nested call returns at once.
void MonoBehaviour::Start()
{
    if (m_DidStart != 0)
        return;
    m_DidStart = 1;
    managed::Ref<managed::Object> instance(GetInstance());
    if (instance.IsNull())
        return;
    // A Main method runs before Start, and Start is skipped if Main destroyed the behaviour.
    if (HasMethod(kScriptMain))
    {
        InvokeMethodOrCoroutineChecked(GetMethod(kScriptMain), nullptr);
        if (!IsWrapperAlive(instance))
            return;
    }
    if (HasMethod(kScriptStart))
        InvokeMethodOrCoroutineChecked(GetMethod(kScriptStart), nullptr);
}

void MonoBehaviour::DelayedStartCall(Object* object, void* userData)
{
    (void)userData;
    // The cast is unchecked, so this function may be queued only for a MonoBehaviour, as
    // AddToManager does.
    static_cast<MonoBehaviour*>(object)->Start();
}

// Start may destroy the behaviour, so the reference holds the managed object meanwhile and the
// result tells the caller whether it may still go on to the update.
bool MonoBehaviour::StartBeforeFirstUpdate(managed::Object* instance)
{
    managed::Ref<managed::Object> keep(instance);
    Start();
    return IsWrapperAlive(keep);
}

[[gnu::always_inline]] inline void MonoBehaviour::InvokeUpdateSlot(int slot, managed::Object* instance)
{
    // A behaviour is in the update managers exactly while it is enabled and its game object is
    // active in the hierarchy, so the flag answers the activity test without touching the game
    // object (a Start that deactivates it has taken the behaviour out already).
    ScriptingMethodRef method = GetFixedMethod(slot);
    if (method.IsNull() || !IsAddedToManager())
        return;
    InvokeScriptMethodLogged(method, instance, GetInstanceID());
}

// Kept out of line because it is needed only until the behaviour has started; the inlined update
// path then carries no more than the test of m_DidStart.
[[gnu::noinline]] void MonoBehaviour::StartThenUpdateSlot(int slot, managed::Object* instance)
{
    if (StartBeforeFirstUpdate(instance))
        InvokeUpdateSlot(slot, instance);
}

// The first pass to arrive triggers Start, whatever its kind. If that is a fixed step, Start runs
// and then FixedUpdate; the Update that follows finds m_DidStart at 1 and goes straight to its
// method.
[[gnu::always_inline]] inline void MonoBehaviour::RunUpdateSlot(int slot)
{
    managed::Object* instance = GetInstance();
    if (instance == nullptr)
        return;
    if (m_DidStart == 0) [[unlikely]]
        return StartThenUpdateSlot(slot, instance);
    InvokeUpdateSlot(slot, instance);
}

// The slot must be one of the fixed ones, since it goes on to GetFixedMethod; the range check is
// in GetMethod.
void MonoBehaviour::CallUpdateMethod(int slot)
{
    RunUpdateSlot(slot);
}

void MonoBehaviour::Update()
{
    RunUpdateSlot(kScriptUpdate);
}

void MonoBehaviour::FixedUpdate()
{
    RunUpdateSlot(kScriptFixedUpdate);
}

void MonoBehaviour::LateUpdate()
{
    RunUpdateSlot(kScriptLateUpdate);
}

// ---- Transfers ----

void MonoBehaviour::TransferWrite(BinaryWriteTransfer& transfer)
{
    Behaviour::Transfer(transfer);
    // TransferRead takes the same fields in the same order and with the same alignment, so a
    // change here needs the same change there.
    transfer.TransferPPtr(m_Script.GetInstanceID(), "m_Script", "PPtr<MonoScript>");
    transfer.TransferString(m_Name, "m_Name");
    transfer.Align();
    if (managed::Object* instance = GetInstance())
        TransferScriptFieldsWrite(transfer, instance, GetScriptingClass(), m_ScriptCache);
}

void MonoBehaviour::TransferRead(BinaryReadTransfer& transfer)
{
    Behaviour::Transfer(transfer);
    // Read into a local and not into m_Script, because SetScript compares the new ID with the
    // stored one: storing it first would make them equal and skip the rebuild.
    int32_t scriptID = 0;
    transfer.TransferPPtr(scriptID, "m_Script", "PPtr<MonoScript>");
    transfer.TransferString(m_Name, "m_Name");
    transfer.Align();
    // The instance exists before its fields arrive.
    SetScript(PPtr<MonoScript>(scriptID));
    // The instance is fetched after SetScript, which may have replaced it.
    if (managed::Object* instance = GetInstance())
        TransferScriptFieldsRead(transfer, instance, GetScriptingClass(), m_ScriptCache);
}

void MonoBehaviour::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Behaviour::Transfer(transfer);
    int32_t scriptID = m_Script.GetInstanceID();
    transfer.RemapPPtr(scriptID);
    // If ID 10 was mapped to 42, SetScript rebuilds the instance for script 42 before the script
    // fields are visited. An unchanged ID, or a transfer that is not reading PPtrs, leaves the
    // instance as it is.
    if (scriptID != m_Script.GetInstanceID() && transfer.IsReadingPPtrs())
        SetScript(PPtr<MonoScript>(scriptID));
    if (managed::Object* instance = GetInstance())
        TransferScriptFieldsRemap(transfer, instance, GetScriptingClass(), m_ScriptCache);
}

void MonoBehaviour::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "MonoBehaviour", this, kNoFieldFlags);
    Behaviour::Transfer(transfer);
    int32_t scriptID = m_Script.GetInstanceID();
    transfer.TransferPPtr(scriptID, "m_Script", "PPtr<MonoScript>");
    transfer.TransferString(m_Name, "m_Name");
    // Script fields come from the instance's class, so behaviours with different scripts give
    // different trees, and one without an instance describes only the fixed fields.
    if (managed::Object* instance = GetInstance())
        TransferScriptFieldsTypeTree(transfer, instance, GetScriptingClass(), m_ScriptCache);
    transfer.EndTransfer();
}

// ---- Class callbacks ----

void MonoBehaviour::InitializeClass()
{
    RegisterAllMessagesHandler(kMonoBehaviourClassID, &HandleNotifyMessage, &CanHandleNotifyMessage);
    RegisterRenamedField("GUISkin", "customStyles", "m_CustomStyles");
    RegisterRenamedField("MonoBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier");
    RegisterMonoBehaviourPropertyBinding();
}

void MonoBehaviour::CleanupClass()
{
    UnregisterMonoBehaviourPropertyBinding();
}

// The nodes belong to the behaviours, which unlink them before they go away; the list itself owns
// nothing.
BehaviourList& GetGUIBehaviourList()
{
    static BehaviourList s_List;
    return s_List;
}

BehaviourList& GetRenderObjectBehaviourList()
{
    static BehaviourList s_List;
    return s_List;
}

// Answers for the calling thread only, as the counter is thread-local.
bool IsRunningScriptConstructor()
{
    return t_ScriptConstructorDepth > 0;
}

// Null for a null object and for an object of another class.
MonoBehaviour* ToMonoBehaviour(Object* object)
{
    return dynamic_cast<MonoBehaviour*>(object);
}

void RegisterMonoBehaviourClass()
{
    RegisterClassCallbacks(kMonoBehaviourClassID, RegisterMonoBehaviourClassRecord, &MonoBehaviour::InitializeClass,
                           nullptr, &MonoBehaviour::CleanupClass);
}
