#pragma once
// Engine-wide arrays of plain callbacks through which classes and modules hook
// into moments of the engine's life (a level was loaded, the previous scene was
// unloaded, graphics came up). Each array has six slots; a registration takes the
// first empty one and is dropped when none is left. Main thread.

typedef void (*GlobalCallback)();

class CallbackArray
{
public:
    static constexpr int kMaxCallbacks = 6;

    // Into the first empty slot; nothing when all six are taken. Null is ignored.
    void Register(GlobalCallback callback);
    // Empties every slot that holds the callback.
    void Unregister(GlobalCallback callback);
    // Every filled slot, slot 0 first.
    void Invoke() const;
    GlobalCallback GetSlot(int index) const { return m_Callbacks[index]; }

private:
    GlobalCallback m_Callbacks[kMaxCallbacks] = {};
};

// The eight arrays, in their index order; 3, 4, 6 and 7 are neither filled nor raised.
struct GlobalCallbacks
{
    // After a non-additive level load, once "OnLevelWasLoaded" has been sent.
    CallbackArray levelLoaded;
    // Frees cached script-binding records of the animation module; raised by nothing here.
    CallbackArray animationBindingsRelease;
    // Right after the objects of the old scene are destroyed by a non-additive load.
    CallbackArray sceneUnloaded;
    CallbackArray unused3;
    CallbackArray unused4;
    // At the end of graphics initialisation.
    CallbackArray graphicsInitialized;
    CallbackArray unused6;
    CallbackArray unused7;
};

GlobalCallbacks& GetGlobalCallbacks();
