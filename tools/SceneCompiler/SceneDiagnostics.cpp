/*
 * Records a compile's first failure; an empty m_Error means none is recorded yet.
 */
#include "tools/SceneCompiler/SceneDiagnostics.h"

#include "Runtime/Core/StringUtility.h"

bool SceneDiagnostics::Fail(int line, const std::string& message)
{
    if (m_Error.empty())
        m_Error = FormatString("%s:%d: %s", m_SourceName.c_str(), line, message.c_str());
    return false;
}
