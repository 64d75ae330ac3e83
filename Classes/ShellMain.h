#pragma once
// The process around the application: what must be ready before the
// application runs (exception logging, system-version flags, the console's
// second destination, the configuration folder, the user defaults and the
// services the engine asks for), then the application itself.

namespace uikit
{
class Backend;
}
class ZelvoAppController;

// Once, before anything else of the shell or the engine runs.
void InitShellEnvironment();
// Script modules register themselves here once they exist; the line says it ran.
void RegisterScriptModules();
// The entry's steps up to the application: the environment, the engine's
// command line, script modules, motion sensors limited to the accelerometer,
// SIGPIPE ignored. False when the command line was refused.
bool PrepareShellProcess(int argc, const char* const* argv);
// Runs the application with the controller as its delegate; the exit code
// (-1 when the backend could not start).
int RunShellApplication(uikit::Backend& backend, ZelvoAppController& controller);
