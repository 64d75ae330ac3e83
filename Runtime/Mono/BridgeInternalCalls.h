#pragma once
// The internal calls that the bridge itself implements: the comparison of engine-object wrappers,
// the coroutine calls of MonoBehaviour and Coroutine, the creation of script objects, and the
// release of an asynchronous operation's record. Registered at scripting start-up.
void RegisterBridgeInternalCalls();
