#pragma once
// The HTML page that carries an inline or image creative of a rich-media ad
// (and an MRAID end card of a video ad): a viewport, a style that clears the
// margins, and, full size, a table that centres the creative in the whole
// view.

#include <string>

namespace svc {
namespace ads {

std::string wrapInPage(const std::string& body, bool fullSize);
// The image creative as a link: the image of `content` inside an anchor to
// `link`, both escaped as attribute values (the page has the native bridge).
std::string imageBody(const std::string& link, const std::string& content);
// Whether inline MRAID content loads the MRAID script through a script tag
// of its own (such a creative lays itself out, so it is not wrapped full size).
bool loadsMraidScript(const std::string& content);
// The text with &, ", ', < and > written as character references.
std::string escapeAttribute(const std::string& text);

}
}
