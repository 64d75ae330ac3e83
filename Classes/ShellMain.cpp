/*
 * Brings the process up in a fixed order and then hands control to the application.
 * PrepareShellProcess sets the signals, builds the environment, parses the engine's command line
 * and registers the script modules; RunShellApplication then runs the controller and gives back
 * the exit code. InitShellEnvironment fills the shell's hooks before calling one of them, and
 * opens the user defaults before it installs the services built on them.
 */
#include "Classes/ShellMain.h"

#include <signal.h>
#include <syslog.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/EngineEntryPoints.h"
#include "Classes/Zelvo/MetalHelper.h"
#include "Classes/EnginePreferenceStore.h"
#include "Classes/GLESContextHooks.h"
#include "Classes/PlatformUtilities.h"
#include "Classes/ScriptCallHooks.h"
#include "Classes/ShellInputParts.h"
#include "Classes/ShellPartHooks.h"
#include "Classes/ShellServicesLinux.h"
#include "Classes/ShellState.h"
#include "Classes/ShellMediaParts.h"
#include "Classes/ShellWebParts.h"
#include "Classes/ShellUIParts.h"
#include "Classes/SystemFontConfig.h"
#include "Classes/ZelvoAppController.h"
#include "Classes/Zelvo/DisplayManager.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/ApplicationFolders.h"
#include "Platform/UIKit/UserDefaults.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Files/ApplicationFolders.h"
#include "Runtime/IMGUI/FontEngine.h"
#include "Runtime/Player/ShellServices.h"
#include "Runtime/ProcessState/PreferenceStore.h"
#include "Runtime/SystemFonts/SystemFontTable.h"

// The end of the program's code, where its constant data begins (from the linker).
extern "C" char etext;

namespace
{
// Every console line also goes to the system log when standard output goes nowhere one can seek.
int LogLineToSystemConsole(int, const char* format, va_list args)
{
    // vsyslog uses up the argument list it is given, so it works on a copy and the caller can
    // still print the same line from args.
    va_list copy;
    va_copy(copy, args);
    vsyslog(LOG_INFO, format, copy);
    va_end(copy);
    return 1;
}

void OpenUserDefaults()
{
    // A failed open does not stop the start-up: its error is logged, and any warnings are printed
    // whether or not the open succeeded.
    std::string error;
    std::vector<std::string> warnings;
    if (!uikit::UserDefaults::Standard().Open(uikit::GetUserDefaultsPath(), error, &warnings))
        ConsolePrintf("%s\n", error.c_str());
    for (const std::string& warning : warnings)
        ConsolePrintf("%s\n", warning.c_str());
}

std::vector<std::string> ListOfCStrings(const char* const* strings)
{
    std::vector<std::string> list;
    // The array must end with a null pointer, which stops the loop; a null array gives an empty
    // list.
    for (; strings != nullptr && *strings != nullptr; ++strings)
        list.push_back(*strings);
    return list;
}

std::vector<std::string> SystemFontFolders() { return ListOfCStrings(GetSystemFontFolders()); }
std::vector<std::string> FallbackFontFamilies() { return ListOfCStrings(GetFallbackFontFamilies()); }

void InstallEngineServices()
{
    // The setters below receive bare addresses, so these objects must outlive this function; as
    // statics they last until the process exits.
    static EnginePreferenceStore preferences(uikit::UserDefaults::Standard());
    static ShellServicesLinux shell;
    static ShellScreenServicesLinux screen;
    SetPreferenceStore(&preferences);
    SetShellServices(&shell);
    SetShellScreenServices(&screen);
    SetUserFoldersRoot(uikit::GetApplicationHome());
    InstallGfxDeviceShellHooks();
    InstallMetalShellHooks();
    SetSystemFontTableFiller(&FillSystemFontTable);
    SetSystemFontFolderProvider(&SystemFontFolders);
    SetPlatformFallbackFontProvider(&FallbackFontFamilies);
    SetDisplayCountProvider(&GetDisplayCount);
}
}  // namespace

void InitShellEnvironment()
{
    InstallShellInputParts();
    InstallShellUIParts();
    InstallScriptCallHooks();
    PlatformUtilities::InstallUncaughtExceptionHandler();
    // Must run before InstallShellMediaParts, which reads the texture-cache flag set here.
    ComputeSystemVersionFlags();
    InstallShellMediaParts();
    InstallShellWebParts();
    // Whether a file is behind standard output; asked without writing, so that the console starts
    // with no empty line.
    if (std::ftell(stdout) < 0)
        SetConsolePrintHook(&LogLineToSystemConsole);
    // The final 1 replaces a value inherited from the parent process. setenv copies the string, so
    // the temporary may go at the end of the statement.
    setenv("XDG_CONFIG_HOME", uikit::GetUserDirectory(uikit::kDocumentDirectory).c_str(), 1);
    // Works only after InstallShellInputParts has filled the slot; called earlier, it would be
    // skipped silently.
    CallShellPart(GetShellPartHooks().loadGameControllerSupport);
    // Comes before InstallEngineServices, whose preference store wraps this same Standard()
    // object.
    OpenUserDefaults();
    InstallEngineServices();
}

void RegisterScriptModules()
{
    // Only the address of a linker symbol has meaning, so etext is printed as a pointer and its
    // content is never read.
    std::fprintf(stderr, "-> registered script modules %p\n", static_cast<void*>(&etext));
}

bool PrepareShellProcess(int argc, const char* const* argv)
{
    // A file size limit fails the write past it (EFBIG), which the writers take as a full disk,
    // instead of killing the player in the middle of a save.
    signal(SIGXFSZ, SIG_IGN);
    InitShellEnvironment();
    // A refused command line ends the preparation with the hooks already installed but no script
    // modules registered.
    if (!ParseEngineCommandLine(argc, argv))
        return false;
    RegisterScriptModules();
    CallShellPart(GetShellPartHooks().disableGyroscopeAndDeviceMotion);
    // With the signal ignored, writing to a closed pipe or socket fails with EPIPE instead of
    // ending the process.
    signal(SIGPIPE, SIG_IGN);
    return true;
}

int RunShellApplication(uikit::Backend& backend, ZelvoAppController& controller)
{
    std::string error;
    const int code = uikit::ApplicationMain(backend, controller, error);
    // Only -1 prints the error text; any other code is passed on silently as the application's
    // result.
    if (code == -1)
        std::fprintf(stderr, "%s\n", error.c_str());
    return code;
}
