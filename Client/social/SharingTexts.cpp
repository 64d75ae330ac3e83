/*
 * Supplies each sentence of the sharing dialog and its banners by passing a key and an English
 * default to the installed lookup, then filling in a title or network names where the text has a
 * place for them.
 */
#include "Client/social/SharingTexts.h"

namespace svc {

namespace {

SharingTextLookup& installedLookup()
{
    // Created on first use and empty until a lookup is installed.
    static SharingTextLookup lookup;
    return lookup;
}

std::string text(const std::string& key, const std::string& english)
{
    const SharingTextLookup& lookup = installedLookup();
    return lookup ? lookup(key, english) : english;
}

// The first "%@" of the text becomes the value.
std::string filled(const std::string& text, const std::string& value)
{
    // A translation without "%@" comes back unchanged and the value is dropped.
    std::string result = text;
    const size_t at = result.find("%@");
    if (at != std::string::npos)
        result.replace(at, 2, value);
    return result;
}

}

void setSharingTextLookup(SharingTextLookup lookup)
{
    installedLookup() = std::move(lookup);
}

namespace sharingtexts {

std::string title(const std::string& requestTitle)
{
    // A request titled "My Clip" gives "Share My Clip" in English.
    return requestTitle.empty() ? text("tamber_share", "Share") : filled(text("tamber_share_title", "Share %@"), requestTitle);
}

std::string shareTo() { return text("tamber_share_to", "Share to..."); }

std::string shareToOther() { return text("tamber_share_to_other", " Share to other..."); }

std::string shared() { return text("tamber_share_success", "Sharing was successful!"); }

std::string pictureNotLoaded() { return text("tamber_share_no_picture", "The picture could not be loaded."); }

std::string sharedWithoutPicture() { return shared() + " " + pictureNotLoaded(); }

std::string failed(const std::string& names)
{
    return filled(text("tamber_share_error", "Sorry, there was an error while sharing the video to %@. Please try again!"), names);
}

}

}
