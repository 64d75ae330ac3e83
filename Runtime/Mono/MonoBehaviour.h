#pragma once
// MonoBehaviour (class 114): the engine component that hosts a script. Its managed instance (the
// script object of the script's class) is its wrapper; the script's cache record tells which
// engine-called methods the class has. The native object decides when they run: "Awake" once,
// "OnEnable"/"OnDisable" on entering and leaving the update managers, "Start" before the first
// update, "Update", "FixedUpdate" and "LateUpdate" through the behaviour managers in execution
// order, "OnGUI" in the GUI pass, component messages, and "OnDestroy". Behaviours without a game
// object are script objects (ScriptableObject instances). It also runs the behaviour's coroutines.
//
// Script code may destroy the behaviour from any of its methods, so every sequence checks after
// each call whether the instance still exists (its wrapper's cached pointer) before going on.
#include <cstdint>
#include <string>

#include "Platform/Managed/Ref.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourListNode.h"
#include "Runtime/Objects/BehaviourManagerNode.h"
#include "Runtime/Objects/PPtr.h"

class MonoScript;
class MonoScriptCache;
struct MessageData;

// Aligned to a cache line, so that what an update reads of a behaviour is one line (see the fields).
class alignas(64) MonoBehaviour : public Behaviour
{
public:
    static constexpr int kClassID = kMonoBehaviourClassID;

    explicit MonoBehaviour(MemoryLabel label);
    ~MonoBehaviour() override;

    // ---- Object, Component and Behaviour operations ----
    int ReleaseMainThreadResources() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void ResetToContextDefaults() override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    int GetClassIDVirtual() const override { return kClassID; }
    bool IsScriptComponent() const override { return true; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    uint32_t ComputeMessageMask() const override;
    void OnWillDestroy() override;
    bool IsBeingDestroyed() const override { return m_IsDestroying != 0; }
    void Deactivate(DeactivateOperation operation) override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // The GUI pass: whether the current GUI event was used.
    virtual bool DoGUI(int layoutMode, int skinMode);

    // ---- The script and its instance ----
    void SetScript(PPtr<MonoScript> script);
    void SetScript(MonoScript* script);
    PPtr<MonoScript> GetScript() const { return m_Script; }
    // For script classes set from code: checks the class, then takes its script asset or the class
    // alone; an existing instance becomes the behaviour's (script objects constructed by script code).
    void SetScriptClass(managed::Class* scriptClass, managed::Object* existingInstance = nullptr);
    // Cloning: the other behaviour's script, or its class when the script does not resolve.
    void CopyScriptFrom(const MonoBehaviour& other);
    // After a script object was created from code: Reset, context defaults, awake as created.
    void FinishCreatedObject();

    // Null without an instance.
    managed::Object* GetInstance() const;
    MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }
    managed::Class* GetScriptingClass() const;
    // The cache's script type, -1 without cache.
    int GetScriptType() const;
    bool IsScriptObject() const;
    // For call errors: the script asset's name, else the class name, else empty.
    std::string GetScriptClassName() const;
    // For log texts: the script's full class name, else the cache class's, else empty.
    std::string GetFullScriptClassName() const;
    // The method of a slot of the cache's table, or the null reference (also without instance).
    ScriptingMethodRef GetMethod(int slot) const;

    // ---- Calling script methods ----
    // No arguments, no active check; the exception is logged with the behaviour's instance ID.
    bool CallMethodInactive(ScriptingMethodRef method);
    // The method with at most one argument, converted to its parameter where the rules allow.
    managed::Ref<managed::Object> CallMethodWithArgument(ScriptingMethodRef method, managed::Object* argument,
                                                         managed::Ref<managed::Exception>* exception);
    // CallMethodWithArgument; a returned enumerator becomes a coroutine (returned while running).
    Coroutine* InvokeMethodOrCoroutineChecked(ScriptingMethodRef method, managed::Object* argument);
    // A parameterless method of that name (the class or a base); false when there is none.
    bool CallMethodByName(const char* name);
    // The method a named message (SendMessage, animation events) calls; null without instance.
    ScriptingMethodRef FindMethodForMessage(const char* name) const;
    // The System.Type array the script class's required-component attributes name.
    static managed::Ref<managed::Object> GetRequiredComponentTypes(managed::Class* scriptClass);

    void CallAwake();
    void Start();
    // One of the update slots (kScriptUpdate, kScriptLateUpdate, kScriptFixedUpdate).
    void CallUpdateMethod(int slot);
    static void DelayedStartCall(Object* object, void* userData);

    // ---- Hooks of other subsystems ----
    // For each behaviour in the render-object list, from the camera manager.
    void RenderObjectCallback();
    void RenderImageFilter(Object* source, Object* destination);
    // Before unloading an unused script object: its disable steps; whether the instance survived.
    bool PrepareUnloadScriptObject();
    bool GetUseGUILayout() const { return m_UseGUILayout != 0; }
    // The GUI hooks' state of this behaviour, null until its first GUI call.
    void* GetGUIState() const { return m_GUIState; }
    void SetUseGUILayout(bool use) { m_UseGUILayout = use ? 1 : 0; }
    void* GetAudioFilterDSP();
    // Destroys the custom audio filter, when there is one (the audio system closes).
    void ReleaseAudioFilter();
    static void HandleNotifyMessage(Object* receiver, int messageIndex, MessageData& data);
    static bool CanHandleNotifyMessage(Object* receiver, int messageIndex, MessageData& data);

    // ---- Coroutines ----
    // The managed Coroutine of an enumerator started now, or null (inactive game object, finished at once).
    managed::Ref<managed::Object> StartCoroutineManaged(managed::Object* enumerator);
    managed::Ref<managed::Object> StartCoroutineByName(const char* methodName, managed::Object* argument);
    Coroutine* CreateCoroutine(managed::Object* enumerator, ScriptingMethodRef startMethod);
    void StopCoroutineByName(const char* methodName);
    void StopCoroutineByEnumerator(managed::Object* enumerator);
    void StopCoroutineByPointer(Coroutine* coroutine);
    void StopAllCoroutines();
    CoroutineList& GetCoroutineList() { return m_Coroutines; }

    bool DidAwake() const { return m_DidAwake != 0; }
    bool DidStart() const { return m_DidStart != 0; }

    // Class callbacks: the message handler, renamed fields, the animation binding.
    static void InitializeClass();
    static void CleanupClass();

private:
    void SetClassAndRebuild(managed::Class* scriptClass, managed::Object* existingInstance, MonoScript* script);
    void RebuildMonoInstance(managed::Class* scriptClass, managed::Object* existingInstance, MonoScript* script);
    void ReleaseMonoInstance();
    void AddBehaviourCallbacksToManagers();
    void AddExternalDependencyCallbacksToManagers();
    void UnlinkListNodes();
    bool HasMethod(int slot) const { return !GetMethod(slot).IsNull(); }
    // GetMethod for a slot below kFixedScriptMethodCount, which every table holds.
    ScriptingMethodRef GetFixedMethod(int slot) const
    {
        return m_Methods[slot];
    }
    bool HasMessageMethod(const char* messageName) const;
    MonoScript* ResolveScript() const;
    int GetExecutionOrder() const;
    // The first update's Start, out of the common path: whether the instance outlived it.
    bool StartBeforeFirstUpdate(managed::Object* instance);
    // CallUpdateMethod's body, inlined into each update pass's entry with its slot fixed.
    void RunUpdateSlot(int slot);
    // The update's call once the behaviour has started.
    void InvokeUpdateSlot(int slot, managed::Object* instance);
    // The first update: Start, then the update when the instance outlived it. Out of line, so that
    // nothing the common path holds has to survive a call before the script's.
    void StartThenUpdateSlot(int slot, managed::Object* instance);
    void CancelDelayedStart();

    // What an update reads of the behaviour lies in its first 64 bytes, one cache line of an
    // aligned behaviour: the object header, Behaviour's flags, then these flags (in the tail of
    // Behaviour's fields) and the method table. The count is only read for slots past the fixed ones.
    uint8_t m_DidAwake = 0;
    uint8_t m_DidStart = 0;
    uint8_t m_UseGUILayout = 1;
    uint8_t m_IsDestroying = 0;
    // A table holding at least every fixed slot (all null without a usable script), never null.
    const ScriptingMethodRef* m_Methods;
    int m_MethodCount = 0;
    BehaviourManagerNode m_UpdateNode;
    BehaviourManagerNode m_FixedUpdateNode;
    BehaviourManagerNode m_LateUpdateNode;
    PPtr<MonoScript> m_Script;
    MonoScriptCache* m_ScriptCache = nullptr;
    CoroutineList m_Coroutines;
    BehaviourListNode m_GUINode;
    BehaviourListNode m_RenderObjectNode;
    void* m_GUIState = nullptr;
    void* m_AudioFilter = nullptr;
    std::string m_Name;
};

// The behaviours that have "OnGUI" and take part in the immediate-mode GUI pass, and those that have
// "OnRenderObject", in the order they joined. The GUI manager and the camera manager walk them.
BehaviourList& GetGUIBehaviourList();
BehaviourList& GetRenderObjectBehaviourList();

// Whether the calling thread is running a script constructor of a behaviour it is making.
bool IsRunningScriptConstructor();

// The object as a MonoBehaviour, or null when it is none.
MonoBehaviour* ToMonoBehaviour(Object* object);

// A new behaviour (no instance ID yet) in the behaviours' own slots, where behaviours made one
// after another lie side by side for the update passes; null when no memory is left.
MonoBehaviour* NewMonoBehaviour(MemoryLabel label);

void RegisterMonoBehaviourClass();
