/*
 * Builds the HTML text that the ad web view loads and checks how an inline creative brings in its
 * script. Inline markup goes into wrapInPage as it stands, while an image first passes through
 * imageBody, which escapes its addresses. wrapInPage escapes nothing, so plain text must be
 * escaped before it gets there.
 */
#include "Client/ads/RichMediaPage.h"

namespace svc {
namespace ads {

std::string wrapInPage(const std::string& body, bool fullSize)
{
    const char* const fill = "height:100%;width:100%;";
    std::string page = "<html><head><meta name=\"viewport\" content=\"initial-scale=1, user-scalable=no\" />"
                       "<style type=\"text/css\">";
    page += "html{";
    // A percentage height needs a parent with a height of its own, so html, body and the table all
    // get 100%. Without one of them the creative would not be centred over the whole view.
    if (fullSize)
        page += fill;
    page += "margin:0;padding:0;border:0;}body{";
    if (fullSize)
        page += fill;
    page += "margin:0;padding:0;border:0;-webkit-user-select:none;-webkit-touch-callout:none;"
            "-webkit-tap-highlight-color: rgba(0,0,0,0);}</style></head><body>";
    if (fullSize)
        page += "<table style='height:100%;width:100%;margin:0;padding:0;border:0'><tr>"
                "<td style='vertical-align:midle;text-align:center'>";
    page += body;
    if (fullSize)
        page += "</td></tr></table>";
    page += "</body></html>";
    return page;
}

std::string escapeAttribute(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    // One pass over the source keeps the "&" of a new reference from being escaped again: a"b&c
    // becomes a&quot;b&amp;c.
    for (const char c : text)
    {
        switch (c)
        {
        case '&': escaped += "&amp;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&#39;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string imageBody(const std::string& link, const std::string& content)
{
    return "<a href=\"" + escapeAttribute(link) + "\" target=\"_blank\"><img src=\"" + escapeAttribute(content) +
           "\"/></a>";
}

bool loadsMraidScript(const std::string& content)
{
    // Only the first mention counts. In <script src="mraid.js"> the name is at 13, the tag at 0
    // and src at 8; 8 is below 13 - 4 = 9, so src=" fits in front of the name.
    const size_t mention = content.find("mraid.js");
    if (mention == std::string::npos)
        return false;
    const size_t tag = content.rfind('<', mention);
    if (tag == std::string::npos || content.compare(tag + 1, 6, "script") != 0)
        return false;
    const size_t src = content.find("src", tag + 8);
    if (src == std::string::npos || mention < 4 || src >= mention - 4)
        return false;
    // The tag must still be open at the name. A ">" before it means the name stands in the
    // script's text and not in its src.
    const size_t close = content.find('>', tag);
    return close != std::string::npos && close > mention;
}

}
}
