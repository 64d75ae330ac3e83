#pragma once
// MonoScript: the asset that names a script class. It resolves the class and keeps the
// class's MonoScriptCache. Only what serialization needs so far; the scripting bridge
// adds loading, the editor-script flag and the type status checks.

#include <memory>
#include <string>

#include "Runtime/Objects/EditorExtension.h"

namespace managed
{
class Class;
}
class MonoScriptCache;

class MonoScript : public EditorExtension
{
public:
    static constexpr int kClassID = kMonoScriptClassID;

    explicit MonoScript(MemoryLabel label);
    ~MonoScript() override;

    int GetClassIDVirtual() const override { return kClassID; }
    const char* GetName() const override { return m_ClassName.c_str(); }

    // Binds the script to its class (names taken from the class) and joins the MonoManager's
    // set of script objects.
    void SetScriptClass(managed::Class* scriptClass);
    managed::Class* GetScriptClass() const { return m_ScriptClass; }
    // Null while the script has no class.
    MonoScriptCache* GetScriptCache() const { return m_ScriptCache.get(); }

    const std::string& GetScriptClassName() const { return m_ClassName; }
    const std::string& GetNameSpace() const { return m_Namespace; }
    // Namespace, a point and class name; the class name alone without namespace.
    std::string GetScriptFullClassName() const;

private:
    managed::Class* m_ScriptClass = nullptr;
    std::unique_ptr<MonoScriptCache> m_ScriptCache;
    std::string m_ClassName;
    std::string m_Namespace;
};
