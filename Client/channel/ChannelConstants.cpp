/*
 * Gives the shared texts their values. The include is needed for linking: a constant at namespace
 * scope is private to its source file unless an extern declaration, here the header's, comes
 * first.
 */
#include "Client/channel/ChannelConstants.h"

namespace channel {
namespace names {

const char* const Quartile = "quartile";
const char* const Promotion = "promotion";
const char* const Midroll = "midroll";
const char* const MainView = "mainView";
const char* const DefaultTimestamp = "1350747588";
const char* const GroupLinkMarker = "//reelcast/group/";
const char* const CueStart = "START";
const char* const CueQ25 = "Q25";
const char* const CueQ50 = "Q50";
const char* const CueQ75 = "Q75";
const char* const CueEnd = "END";
const char* const ContentVideosNewPath = "content/videos/new";
const char* const ContentVideosPath = "content/videos";
const char* const VideosNewSuffix = "/videos/new";
const char* const VideosSuffix = "/videos";
const char* const GamingVideosPath = "gaming/videos";
const char* const LogTag = "Channel";
const char* const DefaultGroup = "reelcast";
const char* const EntryPoint = "entry_point";

// These texts are document keys: after a change, values written under the old key are no longer
// found.
const char* const ContentVideos = "contentVideos";
const char* const NewVideos = "newVideos";
const char* const Num = "num";
const char* const WatchedVideos = "watchedVideos";
const char* const AllWatchedVideos = "allWatchedVideos";
const char* const LastWatchedVideo = "lastWatchedVideo";
const char* const LastOpenedTimestamp = "lastOpenedTimestamp";
const char* const Ts = "ts";
const char* const LastNewVideoUpdatedTimestamp = "lastNewVideoUpdatedTimestamp";
const char* const LastGroupContentUpdatedTimestamp = "lastGroupContentUpdatedTimestamp";
const char* const GroupId = "groupId";

// The root ends with a slash and the web root below does not, so paths are joined to them
// differently. The host constants repeat the host part of their roots; change each pair together.
const char* const CloudServiceRoot = "https://services.tamber.net/";
const char* const CloudDomainMarker = ".tamber.net/";
const char* const CloudServiceHost = "services.tamber.net";
const char* const WebDomainRoot = "https://reelcast.tamber.net";
const char* const WebDomainHost = "reelcast.tamber.net";

}
}
