#pragma once
// Reads a VAST document into a flat multimap of names to texts, in document
// order within each name: "Impression", "Error", "VASTAdTagURI" (of a
// wrapper), and of linear creatives "ClickThrough", "ClickTracking",
// "MediaFile" with its "type" and "delivery" (supported video types only,
// and not in a wrapper), and each "Tracking" element under its "event".
// Everything else is skipped. A malformed document gives the pairs read
// before the fault. The text must stay alive while the parser lives.

#include <map>
#include <string>

namespace svc {
namespace ads {

class VTRVastParser
{
public:
    explicit VTRVastParser(const std::string& xml);

    std::multimap<std::string, std::string> parse();

    // "video/mp4", "video/m4v" and "video/quicktime".
    static bool isVideoTypeSupported(const std::string& type);

private:
    void elementStarted(const std::string& name, const std::string& type, bool hasType, const std::string& delivery,
                        bool hasDelivery, const std::string& event, bool hasEvent);
    void characters(const char* text);
    void elementEnded(const std::string& name);

    const std::string& m_xml;
    std::string m_key;
    bool m_hasKey = false;
    std::string m_value;
    bool m_storingChars = false;
    bool m_isCreative = false;
    bool m_isLinearCreative = false;
    bool m_isWrapper = false;
    std::multimap<std::string, std::string> m_result;
};

}
}
