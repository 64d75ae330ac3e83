#pragma once
// The commands the channel page sends ("Tamber.Platform.Channel.*") and their
// argument parsers. A message is the command name, optionally followed by its
// argument in parentheses: quoted text ("...") or a JSON text. Messages come
// from the page, so every parser answers a default for bad input.

#include <map>
#include <string>

#include "Client/channel/VideoInfo.h"

namespace util {
class JSON;
}

namespace channel {

enum class PageCommand
{
    None = 0,
    Ready,
    PlaySound,
    SetViewData,
    OpenVideoQuery,
    LogEvent,
    LogDebug,
    Close,
    AllVideosWatched,
    AllEpisodesWatched,
    SetCurrentChannel,
    OpenVideo,
    Share,
    LaunchUrl,
    ShowCredits,
};

// The first command, in recognition order, whose name occurs anywhere in the message.
PageCommand recognizePageCommand(const std::string& message);
// The command's full name; "" for None.
const char* pageCommandName(PageCommand command);

// Quoted arguments, taken as they stand.
std::string parsePlaySoundCommand(const std::string& message);
std::string parseLogDebugCommand(const std::string& message);
std::string parseSetCurrentChannelCommand(const std::string& message);
std::string parseLaunchUrlCommand(const std::string& message);

// False when no argument can be taken or its JSON does not parse.
bool parseSetViewDataCommand(const std::string& message, util::JSON& data);
// The name is "" unless "name" is a text starting "Reel_"; only the text
// members of "params" are kept.
void parseLogEventCommand(const std::string& message, std::string& name, std::map<std::string, std::string>& params);
// The query form: id, name and whether a "noAds" pair exists.
VideoInfo parseOpenVideoQueryCommand(const std::string& message);
// The JSON form; an empty record for anything that cannot be read.
VideoInfo parseOpenVideoCommand(const std::string& groupId, const std::string& message, bool promotions,
                                bool otherPlatformPromotions, int32_t refWidth, int32_t refHeight);
VideoInfo parseShareCommand(const std::string& groupId, const std::string& message);

// The page may name any address: only https ones (and http where media may
// stream from it) are opened.
bool isOpenableUrl(const std::string& url, bool allowHttp);

}
