#include "Runtime/Mono/MonoScriptCache.h"

#include "Runtime/Mono/ScriptFieldCommands.h"

MonoScriptCache::~MonoScriptCache()
{
    DestroyCommandListTable(m_CommandTable.exchange(nullptr));
}
