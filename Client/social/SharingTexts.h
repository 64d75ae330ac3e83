#pragma once
// The words of the sharing dialog and of its result banners, English unless a lookup of the
// player's language is installed (the application installs the client's text tables). A lookup
// takes a key and its English default. Main thread.

#include <functional>
#include <string>

namespace svc {

using SharingTextLookup = std::function<std::string(const std::string& key, const std::string& english)>;
// Empty: the English texts.
void setSharingTextLookup(SharingTextLookup lookup);

namespace sharingtexts {
// "Share", or "Share <title>" for a request with a title.
std::string title(const std::string& requestTitle);
std::string shareTo();
std::string shareToOther();
std::string shared();
// The preview's words, and the confirmation banner's when the preview had no picture.
std::string pictureNotLoaded();
std::string sharedWithoutPicture();
// The error banner's sentence naming the networks that failed.
std::string failed(const std::string& names);
}

}
