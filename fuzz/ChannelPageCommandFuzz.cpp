// Feeds arbitrary message texts to the channel page's command parsers, as a
// page may send anything. Nothing may crash or throw; a recognised command's
// name occurs in the message.

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "Client/channel/PageCommands.h"
#include "Quillon/source/util/JSON.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string message(reinterpret_cast<const char*>(data), size);
    const channel::PageCommand command = channel::recognizePageCommand(message);
    if (command != channel::PageCommand::None &&
        message.find(channel::pageCommandName(command)) == std::string::npos)
        std::abort();

    channel::parsePlaySoundCommand(message);
    channel::parseLogDebugCommand(message);
    channel::parseSetCurrentChannelCommand(message);
    channel::isOpenableUrl(channel::parseLaunchUrlCommand(message), true);
    util::JSON viewData;
    channel::parseSetViewDataCommand(message, viewData);
    std::string name;
    std::map<std::string, std::string> params;
    channel::parseLogEventCommand(message, name, params);
    if (!name.empty() && name.compare(0, 5, "Reel_") != 0)
        std::abort();
    channel::parseOpenVideoQueryCommand(message);
    channel::parseOpenVideoCommand("reelcast", message, true, true, 0, 0);
    channel::parseShareCommand("reelcast", message);
    return 0;
}
