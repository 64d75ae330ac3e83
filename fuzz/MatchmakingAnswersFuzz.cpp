// Feeds arbitrary text to the matchmakers' answer readers: the variant map of
// stored attributes, the attributes, match, lobby and join answers. Each ends
// in its result or a framework exception, never a crash; the variant map
// reader throws nothing.

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "Client/matchmaking/MatchmakingText.h"
#include "Quillon/source/lang/Throwable.h"

namespace
{

template <class Read>
void expectOnly(Read read)
{
    try
    {
        read();
    }
    catch (const lang::Exception&)
    {
    }
    catch (const std::exception&)
    {
        std::abort();
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    try
    {
        svc::jsonToMapOfVariant(text);
    }
    catch (...)
    {
        std::abort();
    }
    expectOnly([&]() { svc::parseAttributesResponse(text); });
    expectOnly([&]() { svc::parseMatchResponse(text); });
    expectOnly([&]() { svc::parseLobbyList(text); });
    expectOnly([&]() { svc::parseJoinResponse(text); });
    return 0;
}
