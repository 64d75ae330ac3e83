// Feeds arbitrary text to the online services' answer readers: the messaging
// readers (message ids, ask and fetch answers, actor descriptions, batch
// answers), the asset answer reader and the two notification payload readers.
// Readers end in their result or svc::Exception; the payload readers throw
// nothing.

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "Client/core/Exception.h"
#include "Client/messaging/MessagingJsonParser.h"
#include "Client/notifications/Notifications.h"
#include "Client/storage/AssetsJsonParser.h"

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
    catch (...)
    {
        std::abort();
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    namespace parser = svc::MessagingJsonParser;
    expectOnly([&]() { parser::parseMessageId(text); });
    expectOnly([&]() { parser::parseMessageIds(text); });
    expectOnly([&]() { parser::parseAskResponse(text); });
    expectOnly([&]() { parser::parseMessages(text); });
    expectOnly([&]() { parser::parseFetchedMessage(text); });
    expectOnly([&]() { parser::parseActorInfo(text); });
    expectOnly([&]() { parser::parseFetchManyResponse(text); });
    expectOnly([&]() { svc::AssetsJsonParser::toAssetInfo(text); });
    expectOnly([&]() { svc::AssetsJsonParser::toFailedAssets(text); });
    try
    {
        svc::Notifications::serviceIdFromRemoteNotification(text);
        svc::Notifications::serviceInfoFromRemoteNotification(text);
    }
    catch (...)
    {
        std::abort();
    }
    return 0;
}
