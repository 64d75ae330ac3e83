// Feeds arbitrary text to what the video channel reads from outside: a video
// object (the content parser), the stored state "channel.data" (the channel
// model) and links (the deep-link handler). Nothing may crash or throw
// anything but the parser's own JSON errors; a model's print, once read back,
// prints the same; identifiers taken from links are safe path pieces.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Client/channel/ChannelDeepLinkHandler.h"
#include "Client/channel/ChannelModel.h"
#include "Client/channel/ChannelStrings.h"
#include "Client/channel/ContentParser.h"
#include "Client/social/Social.h"
#include "Client/social/SocialDirector.h"
#include "Quillon/source/lang/Ptr.h"
#include "Quillon/source/util/JSON.h"

namespace
{

// Claims no link, so every link is read from its own path.
class NoSocialServices : public svc::Social
{
public:
    bool onOpenUrl(const std::string&, AppLinkData*, const std::string&) override { return false; }
};

void parseVideo(const std::string& text)
{
    util::JSON value;
    try
    {
        value.parse(text);
        channel::parseVideoInfo("reelcast", value, true, false, 2048, 1536);
    }
    catch (const util::JSON::JSONException&)
    {
    }
}

void loadModel(const std::string& text)
{
    lang::Ptr<channel::ChannelModel> model(new channel::ChannelModel(text));
    // A print is stable once it has been read back (the first may merge keys that are not UTF-8).
    lang::Ptr<channel::ChannelModel> again(new channel::ChannelModel(model->serialize()));
    const std::string second = again->serialize();
    if (lang::Ptr<channel::ChannelModel>(new channel::ChannelModel(second))->serialize() != second)
        std::abort();
    bool firstToday = false;
    for (const char* group : {"reelcast", "allWatchedVideos", "lastWatchedVideo", ""})
    {
        model->getNewVideoCount(group);
        model->getLastOpenedTimestamp(group);
        model->getContentVideos(group);
        model->findVideo(group, "1");
        model->hasWatchedAtLeast(2, group);
        model->setVideoWatched(group, "v", firstToday);
        model->setNewVideoCount(group, 1, true);
    }
    try
    {
        model->getWatchedVideoIds("");
    }
    catch (const util::JSON::JSONException&)
    {
    }
    model->serialize();
}

void followLink(const std::string& text)
{
    lang::Ptr<channel::ChannelModel> model(new channel::ChannelModel(
        "{\"reelcast\":{\"contentVideos\":{\"content\":[{\"id\":\"1\",\"contentUrl\":\"u\",\"length\":\"x\"}]}}}"));
    lang::Ptr<channel::ChannelDeepLinkHandler> handler(new channel::ChannelDeepLinkHandler(model.get()));
    const channel::VideoInfo video = handler->videoInfoFromUrl(text, true, false, 2048, 1536);
    if (!video.id.empty() && (!channel::isSafeIdentifier(video.id) || !channel::isSafeIdentifier(video.groupId)))
        std::abort();
    const channel::CategoryInfo category = handler->categoryFromUrl(text);
    if (!category.id.empty() && (!channel::isSafeIdentifier(category.id) || !channel::isSafeIdentifier(category.groupId)))
        std::abort();
    handler->videoInfoFromJson("reelcast", text, true, false, 2048, 1536);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static NoSocialServices social;
    svc::setSocialDirector(&social);
    const std::string text(reinterpret_cast<const char*>(data), size);
    parseVideo(text);
    loadModel(text);
    followLink(text);
    return 0;
}
