#include "Runtime/Mono/MonoScript.h"

#include "Platform/Managed/Class.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"

MonoScript::MonoScript(MemoryLabel label) : EditorExtension(label) {}

MonoScript::~MonoScript()
{
    GetMonoManager().UnregisterMonoScript(this);
}

void MonoScript::SetScriptClass(managed::Class* scriptClass)
{
    m_ScriptClass = scriptClass;
    m_ScriptCache = scriptClass != nullptr ? std::make_unique<MonoScriptCache>(scriptClass) : nullptr;
    m_ClassName = scriptClass != nullptr ? scriptClass->GetName() : "";
    m_Namespace = scriptClass != nullptr ? scriptClass->GetNamespace() : "";
    if (scriptClass != nullptr)
        GetMonoManager().RegisterMonoScript(this);
    else
        GetMonoManager().UnregisterMonoScript(this);
}

std::string MonoScript::GetScriptFullClassName() const
{
    if (m_Namespace.empty())
        return m_ClassName;
    return m_Namespace + "." + m_ClassName;
}
