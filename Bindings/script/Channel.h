#pragma once
// Svc.Channel: the video channel for the game: loads the channel with a parameter record and a
// load-result handler, closes its view, asks for new content and opens links into it; the
// channel asks the game for its sounds through the audio-action handler. Written by hand over
// the generated stubs (Bindings/declarations/Channel.decl): the proxy owns its native channel,
// which is always a director, and connects the director to its own entries. Every handler runs
// on the thread that pumps the client.
#include <cstdint>

#include "Bindings/generated/script/Channel.h"
#include "Bindings/generated/script/ServiceAds.h"
#include "Bindings/generated/script/ServiceIdentity.h"
#include "Bindings/script/Proxy.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/String.h"

namespace Svc {

struct Channel_AudioActionHandlerName {
    static constexpr const char* kImage = kSvcImage;
    static constexpr const char* kNamespace = "Svc";
    static constexpr const char* kName = "Channel/AudioActionHandler";
};
struct Channel_LoadResultHandlerName {
    static constexpr const char* kImage = kSvcImage;
    static constexpr const char* kNamespace = "Svc";
    static constexpr const char* kName = "Channel/LoadResultHandler";
};
struct Channel_ContentUpdatedHandlerName {
    static constexpr const char* kImage = kSvcImage;
    static constexpr const char* kNamespace = "Svc";
    static constexpr const char* kName = "Channel/ContentUpdatedHandler";
};
// The sound the channel asks for (an action with two texts), each lifecycle value after a load,
// and the new-video count a content update reports.
using Channel_AudioActionHandler =
    managed::Delegate<void(Channel_AudioAction, managed::Ref<managed::String>, managed::Ref<managed::String>),
                      Channel_AudioActionHandlerName>;
using Channel_LoadResultHandler = managed::Delegate<void(Channel_LoadResult), Channel_LoadResultHandlerName>;
using Channel_ContentUpdatedHandler = managed::Delegate<void(int32_t), Channel_ContentUpdatedHandlerName>;

class Channel final : public Proxy {
    MANAGED_CLASS(Channel, Proxy)
public:
    using AudioActionHandler = Channel_AudioActionHandler;
    using LoadResultHandler = Channel_LoadResultHandler;
    using ContentUpdatedHandler = Channel_ContentUpdatedHandler;

    Channel() = default;
    // A channel for the identity with an empty view text. A null identity raises argument-null;
    // a null text "null string": the native pointer then stays zero.
    explicit Channel(const managed::Ref<Svc::Identity>& identity);
    Channel(const managed::Ref<Svc::Identity>& identity, const managed::Ref<managed::String>& viewText);
    // Wraps a native channel made as a director; with `owns` the proxy deletes it.
    Channel(void* native, bool owns);
    static void* getNativePtr(const managed::Ref<Channel>& proxy) { return NativePtrOf(proxy.Get()); }

    void setViewText(const managed::Ref<managed::String>& text);
    // Replaces the earlier audio handler.
    void setAudioActionHandler(const managed::Ref<AudioActionHandler>& handler);
    // Adds the channel to the ads' link-action handlers: it takes the actions that begin with
    // "OpenReel" and carry plain ids, and opens itself for them. Argument-null for null ads.
    void addAdsLinkHandler(const managed::Ref<Ads>& ads);
    // Replaces the earlier load-result handler, which hears nothing more.
    void load(const managed::Ref<Channel_Params>& params, const managed::Ref<LoadResultHandler>& handler);
    // False when no view is loading or open.
    bool closeView();
    bool isViewOpen();
    // True when a count was asked for; the handler is kept either way.
    bool updateNewContent(const managed::Ref<ContentUpdatedHandler>& handler, const managed::Ref<managed::String>& channelKey);
    // 0 for a key the channel knows nothing of.
    int32_t newVideoCount(const managed::Ref<managed::String>& channelKey);
    void notifyView();
    // The shorter forms are the full one with empty texts and false.
    void openLink(const managed::Ref<managed::String>& link, int32_t width, int32_t height);
    void openLink(const managed::Ref<managed::String>& link, int32_t width, int32_t height,
                  const managed::Ref<managed::String>& locale);
    void openLink(const managed::Ref<managed::String>& link, int32_t width, int32_t height,
                  const managed::Ref<managed::String>& locale, const managed::Ref<managed::String>& textA);
    void openLink(const managed::Ref<managed::String>& link, int32_t width, int32_t height,
                  const managed::Ref<managed::String>& locale, const managed::Ref<managed::String>& textA,
                  const managed::Ref<managed::String>& textB);
    void openLink(const managed::Ref<managed::String>& link, int32_t width, int32_t height,
                  const managed::Ref<managed::String>& locale, const managed::Ref<managed::String>& textA,
                  const managed::Ref<managed::String>& textB, bool flag);
    void openLink(const managed::Ref<managed::String>& link, int32_t width, int32_t height,
                  const managed::Ref<managed::String>& locale, const managed::Ref<managed::String>& textA,
                  const managed::Ref<managed::String>& textB, bool flag, const managed::Ref<managed::String>& extra);
    void openLink(const managed::Ref<managed::String>& link, int32_t width, int32_t height,
                  const managed::Ref<managed::String>& locale, const managed::Ref<managed::String>& textA,
                  const managed::Ref<managed::String>& textB, bool flag, const managed::Ref<managed::String>& extra,
                  const managed::Ref<managed::String>& marker);

protected:
    void DeleteNative(void* native) override;

private:
    void ListenerConnect();
    static void EntryAudioAction(void* handle, int32_t action, const char* first, const char* second);
    static void EntryLoadResult(void* handle, int32_t result);
    static void EntryContentUpdated(void* handle, int32_t count);
    static void OnAudioAction(void* handle, int32_t action, managed::Ref<managed::String> first,
                              managed::Ref<managed::String> second);
    static void OnLoadResult(void* handle, int32_t result);
    static void OnContentUpdated(void* handle, int32_t count);

    // The director's entries, kept as long as the channel.
    managed::Ref<managed::Delegate<void(void*, int32_t, const char*, const char*)>> m_AudioActionEntry;
    managed::Ref<managed::Delegate<void(void*, int32_t)>> m_LoadResultEntry;
    managed::Ref<managed::Delegate<void(void*, int32_t)>> m_ContentUpdatedEntry;
};

}  // namespace Svc
