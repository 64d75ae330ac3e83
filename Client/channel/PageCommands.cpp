/*
 * Recognises which command a page message carries and turns its argument into text, JSON, an event
 * or a VideoInfo. The caller first asks recognizePageCommand and then calls the parser for that
 * command, which builds its opening mark from the same name table. Video arguments go on to
 * parseVideoInfo, and exceptions caught here become default results with a warning in the log. The
 * functions share only constant tables.
 */
#include "Client/channel/PageCommands.h"

#include <cctype>
#include <exception>
#include <iterator>
#include <string>

#include "Client/channel/ChannelConstants.h"
#include "Client/channel/ChannelStrings.h"
#include "Client/channel/ContentParser.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/util/JSON.h"

namespace channel {

namespace {

// One table serves both directions, from message to command and from command to name, so a command
// needs a single entry to be recognised and parsed.
struct CommandName
{
    PageCommand command;
    const char* name;
};

// Recognition order: an earlier name found anywhere wins.
const CommandName kCommands[] = {
    {PageCommand::Ready, "Tamber.Platform.Channel.ready"},
    {PageCommand::PlaySound, "Tamber.Platform.Channel.playSound"},
    {PageCommand::SetViewData, "Tamber.Platform.Channel.setViewData"},
    {PageCommand::OpenVideoQuery, "Tamber.Platform.Channel.openVideo"},
    {PageCommand::LogEvent, "Tamber.Platform.Channel.logEvent"},
    {PageCommand::LogDebug, "Tamber.Platform.Channel.v2.logDebug"},
    {PageCommand::Close, "Tamber.Platform.Channel.close"},
    {PageCommand::AllVideosWatched, "Tamber.Platform.Channel.allVideosWatched"},
    {PageCommand::AllEpisodesWatched, "Tamber.Platform.Channel.allEpisodesWatched"},
    {PageCommand::SetCurrentChannel, "Tamber.Platform.Channel.v2.setCurrentChannel"},
    {PageCommand::OpenVideo, "Tamber.Platform.Channel.v2.openVideo"},
    {PageCommand::Share, "Tamber.Platform.Channel.v2.share"},
    {PageCommand::LaunchUrl, "Tamber.Platform.Channel.v2.launchURL"},
    {PageCommand::ShowCredits, "Tamber.Platform.Channel.showCredits"},
};

// Compared with its case, from the first character of an event name.
const char* const kEventPrefix = "Reel_";

std::string quotedArgument(const std::string& message, PageCommand command)
{
    // The quote belongs to the opening mark, so a command whose argument starts with anything else
    // is not taken as quoted text.
    return extractCommandArgument(message, std::string(pageCommandName(command)) + "(\"", '"');
}

std::string jsonArgument(const std::string& message, PageCommand command)
{
    return extractCommandArgument(message, std::string(pageCommandName(command)) + "(", ')');
}

void logDropped(const char* what, const char* reason, lang::SourcePlace where = lang::SourcePlace::current())
{
    lang::log::write({names::LogTag, where}, lang::log::Warning, "Page command dropped (%s): %s", what, reason);
}

// Shared by the open and share commands. The place is handed on to logDropped, so that the warning
// carries the place this function was given and not that of the catch block.
VideoInfo videoFromJson(PageCommand command, const std::string& groupId, const std::string& message,
                        bool promotions, bool otherPlatformPromotions, int32_t refWidth, int32_t refHeight,
                        lang::SourcePlace where = lang::SourcePlace::current())
{
    try
    {
        util::JSON video;
        video.parse(jsonArgument(message, command));
        // Valid JSON that is no object, such as a number or an array, gives an empty record
        // without a warning.
        if (!video.isObject())
            return VideoInfo();
        VideoInfo info = parseVideoInfo(groupId, video, promotions, otherPlatformPromotions, refWidth, refHeight);
        info.groupId = groupId;
        return info;
    }
    catch (const std::exception& error)
    {
        // A type error deep inside a cue point also ends here, so the half-filled record is
        // discarded as a whole.
        logDropped(pageCommandName(command), error.what(), where);
        return VideoInfo();
    }
}

}

PageCommand recognizePageCommand(const std::string& message)
{
    // A plain search, so a new name that begins with an existing one must stand before it in the
    // table, or the shorter name would match first. The "v2." forms do not clash:
    // "Channel.openVideo" does not occur in "Channel.v2.openVideo".
    for (const CommandName& entry : kCommands)
        if (message.find(entry.name) != std::string::npos)
            return entry.command;
    return PageCommand::None;
}

const char* pageCommandName(PageCommand command)
{
    for (const CommandName& entry : kCommands)
        if (entry.command == command)
            return entry.name;
    return "";
}

std::string parsePlaySoundCommand(const std::string& message)
{
    return quotedArgument(message, PageCommand::PlaySound);
}

std::string parseLogDebugCommand(const std::string& message)
{
    return quotedArgument(message, PageCommand::LogDebug);
}

std::string parseSetCurrentChannelCommand(const std::string& message)
{
    return quotedArgument(message, PageCommand::SetCurrentChannel);
}

// Only extracts the text; whether the address may be opened is a separate question, answered by
// isOpenableUrl.
std::string parseLaunchUrlCommand(const std::string& message)
{
    return quotedArgument(message, PageCommand::LaunchUrl);
}

bool parseSetViewDataCommand(const std::string& message, util::JSON& data)
{
    // The parser reads an empty text as null; no value was sent, so nothing is reported.
    const std::string argument = jsonArgument(message, PageCommand::SetViewData);
    if (argument.find_first_not_of(" \t\r\n") == std::string::npos)
    {
        logDropped("setViewData", "no argument");
        return false;
    }
    try
    {
        data.parse(argument);
        return true;
    }
    catch (const std::exception& error)
    {
        logDropped("setViewData", error.what());
        return false;
    }
}

void parseLogEventCommand(const std::string& message, std::string& name, std::map<std::string, std::string>& params)
{
    // Cleared before anything can fail, so each early return leaves an empty name and no values
    // from an earlier event.
    name.clear();
    params.clear();
    util::JSON event;
    try
    {
        event.parse(jsonArgument(message, PageCommand::LogEvent));
    }
    catch (const std::exception& error)
    {
        logDropped("logEvent", error.what());
        return;
    }
    if (!event.isObject() || !event.hasString("name"))
        return;
    const std::string eventName = event["name"].getString();
    // The page speaks for the user only about the channel's own events.
    if (eventName.compare(0, std::char_traits<char>::length(kEventPrefix), kEventPrefix) != 0)
    {
        logDropped("logEvent", "not a channel event");
        return;
    }
    name = eventName;
    // Parameters are optional: without an object here the event still counts, as its name is
    // already set.
    if (!event.hasObject("params"))
        return;
    // Other types are left out, not converted: {"a":"1","b":2} keeps only "a".
    for (const auto& [key, value] : event["params"].getObject())
        if (value.isString())
            params[key] = value.getString();
}

VideoInfo parseOpenVideoQueryCommand(const std::string& message)
{
    const std::string query = quotedArgument(message, PageCommand::OpenVideoQuery);
    std::map<std::string, std::string> pairs;
    parseQueryParameters(query, pairs);
    VideoInfo video;
    const auto id = pairs.find("id");
    if (id != pairs.end())
        video.id = id->second;
    const auto title = pairs.find("name");
    if (title != pairs.end())
        video.title = title->second;
    // Only the presence of the pair counts, so "noAds=0" sets it as well.
    video.noAds = pairs.count("noAds") != 0;
    // The whole argument is kept, with its parameters. The group is not set here.
    video.contentUrl = query;
    return video;
}

VideoInfo parseOpenVideoCommand(const std::string& groupId, const std::string& message, bool promotions,
                                bool otherPlatformPromotions, int32_t refWidth, int32_t refHeight)
{
    return videoFromJson(PageCommand::OpenVideo, groupId, message, promotions, otherPlatformPromotions, refWidth,
                         refHeight);
}

VideoInfo parseShareCommand(const std::string& groupId, const std::string& message)
{
    // With promotions off, promotion cue points are dropped while the record is read.
    return videoFromJson(PageCommand::Share, groupId, message, false, false, 2048, 1536);
}

bool isOpenableUrl(const std::string& url, bool allowHttp)
{
    const std::string::size_type colon = url.find("://");
    if (colon == std::string::npos || colon + 3 >= url.size())
        return false;
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The scheme must match as a whole, so a leading space or any other prefix fails. Lower-casing
    // above lets "HTTPS" through.
    return scheme == "https" || (allowHttp && scheme == "http");
}

}
