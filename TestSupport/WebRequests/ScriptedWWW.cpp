/*
 * Makes WWW::Create return ScriptedWWW requests while a ScriptedRequests lives: the constructor
 * installs the factory and Create's static_cast relies on it.
 */
#include "TestSupport/WebRequests/ScriptedWWW.h"

namespace testsupport
{
namespace
{
WWW* CreateScripted(const std::string& url, const uint8_t*, int, const WWW::HeaderMap& headers, bool cached,
                    int cacheVersion, uint32_t crc)
{
    return new ScriptedWWW(url, headers, cached, cacheVersion, crc);
}
}

ScriptedRequests::ScriptedRequests()
{
    SetPlatformWWWFactory(CreateScripted);
}

ScriptedRequests::~ScriptedRequests()
{
    // Clears the factory outright, so lifetimes of two instances must not overlap.
    SetPlatformWWWFactory(nullptr);
}

ScriptedWWW* ScriptedRequests::Create(const std::string& url, const WWW::HeaderMap& headers, bool cached, uint32_t crc)
{
    return static_cast<ScriptedWWW*>(WWW::Create(url, nullptr, -1, headers, cached, 1, crc));
}
}  // namespace testsupport
