/*
 * Drives a native video channel from script code and brings its results back to the game's
 * delegates. Outgoing calls pass the native pointer to a SvcNative function and then raise
 * whatever exception that call left pending. A delegate travels out as a callback handle, and the
 * native director later passes that handle to one of three static entries. The entry attaches the
 * thread and forwards to its On counterpart, which turns the handle back into the delegate and
 * invokes it. The entries have to be connected before a result can arrive, so the constructors do
 * that last.
 */
#include "Bindings/script/Channel.h"

#include "Bindings/script/BridgeSupport.h"
#include "Bindings/script/NativeThreadScope.h"

namespace Svc {

using managed::Ref;
using managed::String;

Channel::Channel(const Ref<Svc::Identity>& identity) : Proxy(SvcNative::new_Channel(Svc::Identity::getNativePtr(identity)), true) {
    // A failure in the native constructor surfaces here, before any entry is connected to the new
    // object.
    RaisePendingException();
    ListenerConnect();
}

Channel::Channel(const Ref<Svc::Identity>& identity, const Ref<String>& viewText)
    : Proxy(SvcNative::new_Channel_withViewParameter(Svc::Identity::getNativePtr(identity), viewText), true) {
    RaisePendingException();
    ListenerConnect();
}

// There is no native call to check here, so nothing pending is raised. A null pointer is accepted
// and simply leaves the entries unconnected.
Channel::Channel(void* native, bool owns) : Proxy(native, owns) { ListenerConnect(); }

void Channel::setViewText(const Ref<String>& text) {
    SvcNative::Channel_setViewParameter(RequireNative(), text);
    RaisePendingException();
}

// A null handler is not refused here. It gets a handle like any other, and the argument-null error
// comes only when an audio action is delivered.
void Channel::setAudioActionHandler(const Ref<AudioActionHandler>& handler) {
    // Fetched in a statement of its own because the evaluation order of call arguments is
    // unspecified. If RequireNative throws, no strong handle has been made yet that nobody would
    // free.
    void* self = RequireNative();
    SvcNative::Channel_setAudioActionHandler(self, NewCallbackHandle(handler));
    RaisePendingException();
}

void Channel::addAdsLinkHandler(const Ref<Ads>& ads) {
    SvcNative::Channel_addAdsLinkHandler(RequireNative(), Ads::getNativePtr(ads));
    RaisePendingException();
}

void Channel::load(const Ref<Channel_Params>& params, const Ref<LoadResultHandler>& handler) {
    void* self = RequireNative();
    // Both native pointers are taken before the callback handle is created, so an exception from
    // either leaves no handle behind.
    void* nativeParams = Channel_Params::getNativePtr(params);
    SvcNative::Channel_load(self, nativeParams, NewCallbackHandle(handler));
    RaisePendingException();
}

bool Channel::closeView() {
    // The answer is held in a local so that a pending exception can be raised first; the caller
    // then gets the exception instead of a meaningless value.
    const bool closed = SvcNative::Channel_close(RequireNative());
    RaisePendingException();
    return closed;
}

bool Channel::isViewOpen() {
    const bool open = SvcNative::Channel_isOpen(RequireNative());
    RaisePendingException();
    return open;
}

bool Channel::updateNewContent(const Ref<ContentUpdatedHandler>& handler, const Ref<String>& channelKey) {
    void* self = RequireNative();
    // The returned flag is only the native side's immediate answer. The count itself reaches the
    // handler through EntryContentUpdated.
    const bool asked = SvcNative::Channel_checkNewContent(self, NewCallbackHandle(handler), channelKey);
    RaisePendingException();
    return asked;
}

int32_t Channel::newVideoCount(const Ref<String>& channelKey) {
    const int32_t count = SvcNative::Channel_newVideoCount(RequireNative(), channelKey);
    RaisePendingException();
    return count;
}

void Channel::notifyView() {
    SvcNative::Channel_notifyPlayer(RequireNative());
    RaisePendingException();
}

// Each openLink overload calls its own native function instead of filling in defaults for a longer
// one, so an argument the game left out is never replaced here by a null, an empty text or false.
void Channel::openLink(const Ref<String>& link, int32_t width, int32_t height) {
    SvcNative::Channel_loadLink(RequireNative(), link, width, height);
    RaisePendingException();
}

void Channel::openLink(const Ref<String>& link, int32_t width, int32_t height, const Ref<String>& locale) {
    SvcNative::Channel_loadLink_withLocale(RequireNative(), link, width, height, locale);
    RaisePendingException();
}

void Channel::openLink(const Ref<String>& link, int32_t width, int32_t height, const Ref<String>& locale,
                       const Ref<String>& textA) {
    SvcNative::Channel_loadLink_withConfigurationArgument1(RequireNative(), link, width, height, locale, textA);
    RaisePendingException();
}

void Channel::openLink(const Ref<String>& link, int32_t width, int32_t height, const Ref<String>& locale,
                       const Ref<String>& textA, const Ref<String>& textB) {
    SvcNative::Channel_loadLink_withConfigurationArgument2(RequireNative(), link, width, height, locale, textA, textB);
    RaisePendingException();
}

void Channel::openLink(const Ref<String>& link, int32_t width, int32_t height, const Ref<String>& locale,
                       const Ref<String>& textA, const Ref<String>& textB, bool flag) {
    SvcNative::Channel_loadLink_withConfigurationFlag(RequireNative(), link, width, height, locale, textA, textB, flag);
    RaisePendingException();
}

void Channel::openLink(const Ref<String>& link, int32_t width, int32_t height, const Ref<String>& locale,
                       const Ref<String>& textA, const Ref<String>& textB, bool flag, const Ref<String>& extra) {
    SvcNative::Channel_loadLink_withExtra(RequireNative(), link, width, height, locale, textA, textB, flag, extra);
    RaisePendingException();
}

// The longest form takes six texts of the same type, so two swapped arguments would still compile.
// Their order has to match the native function's at each step.
void Channel::openLink(const Ref<String>& link, int32_t width, int32_t height, const Ref<String>& locale,
                       const Ref<String>& textA, const Ref<String>& textB, bool flag, const Ref<String>& extra,
                       const Ref<String>& marker) {
    SvcNative::Channel_loadLink_withMarker(RequireNative(), link, width, height, locale, textA, textB, flag, extra, marker);
    RaisePendingException();
}

// The object came from new_Channel or its variant, so it has to go back through the matching
// native delete function rather than a C++ delete on an untyped pointer.
void Channel::DeleteNative(void* native) { SvcNative::delete_Channel(native); }

void Channel::ListenerConnect() {
    // Without a native object there is no director to connect, and the entry fields stay null.
    if (m_NativePtr == nullptr) return;
    // The delegates are stored in members before their addresses are handed out, because the
    // director is given bare function pointers that do not keep a delegate alive. As locals they
    // could be collected while the native channel still calls through them.
    m_AudioActionEntry = managed::Delegate<void(void*, int32_t, const char*, const char*)>::FromFunction(&EntryAudioAction);
    m_LoadResultEntry = managed::Delegate<void(void*, int32_t)>::FromFunction(&EntryLoadResult);
    m_ContentUpdatedEntry = managed::Delegate<void(void*, int32_t)>::FromFunction(&EntryContentUpdated);
    // EntryAddress reduces each pointer to void*, so the compiler cannot catch a wrong order here:
    // audio action, load result, content updated. The last two even share a signature, and
    // swapping them would deliver a load result as a video count.
    SvcNative::Channel_director_connect(m_NativePtr, EntryAddress(m_AudioActionEntry->GetFunctionPointer()),
                                        EntryAddress(m_LoadResultEntry->GetFunctionPointer()),
                                        EntryAddress(m_ContentUpdatedEntry->GetFunctionPointer()));
}

void Channel::EntryAudioAction(void* handle, int32_t action, const char* first, const char* second) {
    // Must come before the texts are converted, since the director may call from a thread the
    // script runtime does not know and creating strings needs an attached one. The scope lasts
    // until the handler has returned.
    NativeThreadScope thread;
    OnAudioAction(handle, action, String::FromUtf8(first), String::FromUtf8(second));
}

void Channel::EntryLoadResult(void* handle, int32_t result) {
    NativeThreadScope thread;
    OnLoadResult(handle, result);
}

void Channel::EntryContentUpdated(void* handle, int32_t count) {
    NativeThreadScope thread;
    OnContentUpdated(handle, count);
}

// Resolving the handle fails for a zero handle or a delegate of another type, and RequireHandler
// fails for a null one, so Invoke is reached only with a handler of exactly the expected class.
void Channel::OnAudioAction(void* handle, int32_t action, Ref<String> first, Ref<String> second) {
    Ref<AudioActionHandler> handler = HandlerOfCallbackHandle<AudioActionHandler>(handle);
    RequireHandler(handler);
    handler->Invoke(static_cast<Channel_AudioAction>(action), first, second);
}

void Channel::OnLoadResult(void* handle, int32_t result) {
    Ref<LoadResultHandler> handler = HandlerOfCallbackHandle<LoadResultHandler>(handle);
    RequireHandler(handler);
    // The cast does not translate: a native result of 2 becomes the enumerator whose value is 2.
    // The script enumeration therefore has to keep the same numbers as the native one.
    handler->Invoke(static_cast<Channel_LoadResult>(result));
}

void Channel::OnContentUpdated(void* handle, int32_t count) {
    Ref<ContentUpdatedHandler> handler = HandlerOfCallbackHandle<ContentUpdatedHandler>(handle);
    RequireHandler(handler);
    // The count is passed on unchanged, so a native 3 reaches the game as 3.
    handler->Invoke(count);
}

}  // namespace Svc

MANAGED_REGISTER(Svc::Channel, Svc::kSvcImage, "Svc", "Channel")
{
    builder.Sealed();
    MANAGED_FIELD(m_AudioActionEntry).Private();
    MANAGED_FIELD(m_LoadResultEntry).Private();
    MANAGED_FIELD(m_ContentUpdatedEntry).Private();
    MANAGED_METHOD(getNativePtr);
    MANAGED_METHOD(setViewText);
    MANAGED_METHOD(setAudioActionHandler);
    MANAGED_METHOD(addAdsLinkHandler);
    MANAGED_METHOD(load);
    MANAGED_METHOD(closeView);
    MANAGED_METHOD(isViewOpen);
    MANAGED_METHOD(updateNewContent);
    MANAGED_METHOD(newVideoCount);
    MANAGED_METHOD(notifyView);
    // The On handlers are registered as private methods, while the Entry functions that take raw C
    // strings are left out of the script-visible class.
    MANAGED_METHOD(OnAudioAction).Private();
    MANAGED_METHOD(OnLoadResult).Private();
    MANAGED_METHOD(OnContentUpdated).Private();
}
