// Feeds arbitrary bytes to every reader of the cloud services' answers that
// the device and account identities use: the access response, the session
// configuration, the own profile, the profile search lines and the friends
// answer. Each must end in its result or its documented exception, never in a
// crash; the readers that promise not to throw must not.

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "Client/core/ConfigurationResponse.h"
#include "Client/core/Exception.h"
#include "Client/identity/AccessResponse.h"
#include "Client/identity/JsonFriendListParser.h"
#include "Client/identity/JsonUserProfileParser.h"
#include "Quillon/source/util/JSON.h"

namespace
{

template <class Read>
void expectOnly(Read read)
{
    try
    {
        read();
    }
    catch (const svc::Exception&)
    {
    }
    catch (const util::JSON::JSONException&)
    {
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    expectOnly([&]() { svc::parseAccessResponse(text); });
    expectOnly([&]() { svc::parseConfigurationResponse(text); });
    expectOnly([&]() { svc::JsonUserProfileParser().parseUserProfile(text); });
    try
    {
        svc::JsonUserProfileParser().parseUsers(text);
        svc::JsonFriendListParser::parseUsers(text, 200);
    }
    catch (...)
    {
        std::abort();
    }
    return 0;
}
