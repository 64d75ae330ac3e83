#pragma once
// What script behaviours and coroutines need of subsystems that sit above the bridge or are built
// later: the immediate-mode GUI, cameras, the audio module, web requests and asynchronous engine
// operations. Each subsystem installs its set at start-up; an empty set means the feature is
// absent (no GUI state, no image filters, no audio filter, downloads and operations are not waited
// for). Main thread.

#include "Platform/Managed/Ref.h"

class Component;
class MonoBehaviour;
class Object;

typedef void (*BehaviourCallback)(Object* object, void* userData);
typedef void (*BehaviourCallbackCleanup)(void* userData);

struct BehaviourGUIHooks
{
    void* (*createGUIState)() = nullptr;
    void (*destroyGUIState)(void* state) = nullptr;
    // Saves the GUI manager's state and makes the behaviour's own state current.
    void (*enterGUIState)(void* state) = nullptr;
    // Leaves the behaviour's state and restores the saved one (in its exception form after a throw).
    void (*leaveGUIState)(void* state, bool afterException) = nullptr;
    // The type of the current GUI event (12: used).
    int (*currentEventType)() = nullptr;
};

typedef void (*RenderImageFilterFunction)(MonoBehaviour& behaviour, Object* source, Object* destination);

struct BehaviourCameraHooks
{
    // The camera of the game object (class 20), or null.
    Component* (*findCamera)(MonoBehaviour& behaviour) = nullptr;
    void (*addImageFilter)(Component& camera, MonoBehaviour& behaviour, RenderImageFilterFunction filter,
                           bool transformsToLDR, bool opaque) = nullptr;
    void (*removeImageFilter)(Component& camera, MonoBehaviour& behaviour) = nullptr;
};

struct BehaviourAudioHooks
{
    // The behaviour's custom filter, which calls its "OnAudioFilterRead".
    void* (*createFilter)(MonoBehaviour& behaviour) = nullptr;
    void (*destroyFilter)(void* filter) = nullptr;
    void* (*getFilterDSP)(void* filter) = nullptr;
    void (*setBypass)(void* dsp, bool bypass) = nullptr;
};

// Web requests: the native download of a script-level WWW object is its first field.
struct CoroutineDownloadHooks
{
    // Retains the download and calls back once, in an after-Update pass, when it is done; the
    // clean-up follows the callback, or runs alone when the wait is dropped.
    void (*callWhenDone)(void* download, BehaviourCallback callback, Object* object, void* userData,
                         BehaviourCallbackCleanup cleanup) = nullptr;
    // The delayed callback that polls downloads (stopping all coroutines cancels it too).
    BehaviourCallback pollingCallback = nullptr;
};

// Asynchronous engine operations: the native operation of a script-level AsyncOperation is its
// first field. The completion callback runs on the main thread when the operation completes.
struct CoroutineAsyncOperationHooks
{
    bool (*isDone)(void* operation) = nullptr;
    bool (*hasCompletionCallback)(void* operation) = nullptr;
    void (*setCompletionCallback)(void* operation, BehaviourCallback callback, Object* object, void* userData,
                                  BehaviourCallbackCleanup cleanup) = nullptr;
    // Forgets the callback without running it or its clean-up.
    void (*clearCompletionCallback)(void* operation) = nullptr;
    void (*retain)(void* operation) = nullptr;
    void (*release)(void* operation) = nullptr;
};

// The script-level collision objects of component messages: physics builds them from its records
// (message kinds 100004 and 100007).
struct CollisionMessageHooks
{
    managed::Ref<managed::Object> (*convertCollision)(const void* record) = nullptr;
    managed::Ref<managed::Object> (*convertCollision2D)(const void* record) = nullptr;
};

void SetBehaviourGUIHooks(const BehaviourGUIHooks& hooks);
const BehaviourGUIHooks& GetBehaviourGUIHooks();
void SetBehaviourCameraHooks(const BehaviourCameraHooks& hooks);
const BehaviourCameraHooks& GetBehaviourCameraHooks();
void SetBehaviourAudioHooks(const BehaviourAudioHooks& hooks);
const BehaviourAudioHooks& GetBehaviourAudioHooks();
void SetCoroutineDownloadHooks(const CoroutineDownloadHooks& hooks);
const CoroutineDownloadHooks& GetCoroutineDownloadHooks();
void SetCoroutineAsyncOperationHooks(const CoroutineAsyncOperationHooks& hooks);
const CoroutineAsyncOperationHooks& GetCoroutineAsyncOperationHooks();
void SetCollisionMessageHooks(const CollisionMessageHooks& hooks);
const CollisionMessageHooks& GetCollisionMessageHooks();
