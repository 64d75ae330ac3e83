/*
 * Registers the two proxies as script classes, the base with its two fields and the texture with
 * none of its own.
 */
#include "TestSupport/ScriptProxies/EngineObjectProxies.h"

MANAGED_REGISTER(testsupport::EngineObjectProxy, "TestSupportAssembly", "TestSupport", "EngineObjectProxy")
{
    MANAGED_FIELD(m_InstanceID).Private();
    MANAGED_FIELD(m_CachedPtr).Private();
}
MANAGED_REGISTER(testsupport::TextureProxy, "TestSupportAssembly", "TestSupport", "TextureProxy") {}
