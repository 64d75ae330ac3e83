#pragma once
// Start-up of the managed runtime, before any script code runs: registers the core library's
// classes and sends the runtime's reports to the engine's log: the registration problems found
// so far and later (classes whose fields or message methods are not all registered), and the
// exceptions that leave finalizers.
void StartScriptingRuntime();
