#pragma once
// Attaching native threads to the managed runtime.
#include "Runtime/Mono/ScriptingTypes.h"

managed::Domain* GetScriptingDomain();  // the root domain
// Attach or detach the calling thread (nested calls pair up).
managed::Thread* ScriptingThreadAttach(managed::Domain* domain);
void ScriptingThreadDetach(managed::Thread* thread);

// Counted attach for native callback threads, through a table of four slots (thread, runtime
// thread, use count) under its own mutex. A thread already in the table has its count raised; a
// new one takes a free slot and attaches. With all four slots held by other threads the call
// returns null and attaches nothing.
managed::Thread* AttachCurrentThreadToScripting();
// Lowers the calling thread's count and detaches it at zero; false when it holds no slot.
bool DetachCurrentThreadFromScripting();

inline constexpr int kScriptingAttachSlotCount = 4;
