#pragma once
// The texts every part of the channel shares.

namespace channel {
namespace names {

extern const char* const Quartile;
extern const char* const Promotion;
extern const char* const Midroll;
extern const char* const MainView;
extern const char* const DefaultTimestamp;
extern const char* const GroupLinkMarker;
extern const char* const CueStart;
extern const char* const CueQ25;
extern const char* const CueQ50;
extern const char* const CueQ75;
extern const char* const CueEnd;
extern const char* const ContentVideosNewPath;
extern const char* const ContentVideosPath;
extern const char* const VideosNewSuffix;
extern const char* const VideosSuffix;
extern const char* const GamingVideosPath;
extern const char* const LogTag;
extern const char* const DefaultGroup;
extern const char* const EntryPoint;

// Keys of the channel model's document.
extern const char* const ContentVideos;
extern const char* const NewVideos;
extern const char* const Num;
extern const char* const WatchedVideos;
extern const char* const AllWatchedVideos;
extern const char* const LastWatchedVideo;
extern const char* const LastOpenedTimestamp;
extern const char* const Ts;
extern const char* const LastNewVideoUpdatedTimestamp;
extern const char* const LastGroupContentUpdatedTimestamp;
extern const char* const GroupId;

// The production cloud's root, its domain as it ends the host of its
// addresses, and the channel's public web site.
extern const char* const CloudServiceRoot;
extern const char* const CloudDomainMarker;
extern const char* const CloudServiceHost;
extern const char* const WebDomainRoot;
extern const char* const WebDomainHost;

}
}
