#pragma once
// The script manager (class 116, manager context index 5): a global manager stored in "mainData"
// that names the script assemblies the game ships with. Loading it opens each assembly (registers
// its classes through the loader installed for its name), subscribes the engine's catcher of
// unhandled script exceptions, fills the common classes, builds the class tables and installs the
// log hook that adds script stack traces.
//
// Before a script manager is loaded (and in tools and tests that load none) GetMonoManager gives a
// default one that is no engine object.
#include <string>
#include <vector>

#include "Runtime/Mono/ScriptingManager.h"

// Image that holds the engine's script-level classes (namespace "ZelvoEngine").
inline constexpr const char* kEngineAssemblyName = "ZelvoEngine.dll";

class MonoManager : public ScriptingManager
{
public:
    static constexpr int kClassID = kMonoManagerClassID;

    explicit MonoManager(MemoryLabel label);
    ~MonoManager() override;

    int GetClassIDVirtual() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    // Opens every named assembly (empty names and unknown ones leave a null image), then runs the
    // engine's "UnhandledExceptionHandler.RegisterUECatcher".
    void LoadAssemblies();
    const std::vector<std::string>& GetAssemblyNames() const { return m_AssemblyNames; }
    void SetAssemblyNames(const std::vector<std::string>& names) { m_AssemblyNames = names; }
    // Adds an assembly that is open already (tools and tests).
    void AddScriptAssembly(managed::Image* image);
    managed::Image* GetAssemblyImage(int index) const;
    // -1 for images that are no script assembly of this manager.
    int GetAssemblyIndex(const managed::Image* image) const;

    // The core library first, then each loaded assembly in order; the assembly name is not used.
    managed::Class* FindClass(const char* assemblyName, const char* nameSpace, const char* className) const;
    // In the engine assembly (the first); logs "Mono Class %s couldn't be found! ..." unless optional.
    managed::Class* GetEngineClass(const char* className, const char* nameSpace, bool optional) const;
    managed::Class* GetEngineClassByName(const char* className, bool optional) const;

private:
    std::vector<std::string> m_AssemblyNames;
    std::vector<managed::Image*> m_AssemblyImages;
    mutable std::mutex m_AssemblyMutex;
};

MonoManager& GetMonoManager();
inline const CommonScriptingClasses& GetCommonScriptingClasses()
{
    return GetMonoManager().GetCommonClasses();
}
// Whether a script manager was loaded (or created) into the manager context.
bool HasLoadedMonoManager();

managed::Class* FindClassInAssemblies(const char* assemblyName, const char* nameSpace, const char* className);

// Opening an assembly by name: the loader registers its classes and gives its image. The
// application installs one loader per script assembly at start-up (script assemblies are
// libraries of script-level classes compiled into the program); without one, an image of that
// name that already has classes is taken as it is.
typedef managed::Image* (*ScriptAssemblyLoader)();
void SetScriptAssemblyLoader(const char* assemblyName, ScriptAssemblyLoader loader);
managed::Image* OpenScriptAssembly(const std::string& assemblyName);

void RegisterMonoManagerClass();
