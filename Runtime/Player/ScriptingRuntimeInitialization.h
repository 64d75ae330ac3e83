#pragma once
#include <string>
#include <vector>

// The scripting side of start-up, run by the application shell at launch before the engine starts
// without graphics (and again before every later start-up in the same process): registers every
// internal call by name, runs both callbacks of every engine module once (their classes and their
// internal calls; the module list is filled first when empty), starts the managed runtime (core and
// class library classes, the runtime's reports to the log, the main thread attached), installs the
// bridge's answers to the object model and the asset unloading, and checks that every internal call
// the linked script-level classes declare resolves to a function of the declared type, unless the
// later work that registers it is awaited (each problem is logged as an error; a build with
// assertions then ends the program). The folders and the command line are what the shell passes;
// this runtime needs neither. Always true.
bool InitializeScriptingRuntime(const char* managedFolder, const char* dataFolder, int argumentCount,
                                const char* const* arguments);

// The self-check on its own: one text per declared internal call that does not resolve.
std::vector<std::string> CheckScriptingInternalCalls();
