/*
 * Turns a VAST document into name and text pairs by walking a pugixml tree as if it were a stream
 * of events. parse() visits the nodes in document order and calls elementStarted(), characters()
 * and elementEnded(). The start of a wanted element chooses the key, the text gathers in m_value,
 * and the end stores the pair. The flags for wrapper, creative and linear creative carry the
 * context from one call to the next, so the three calls depend on document order.
 */
#include "Client/ads/ios/VTRVastParser.h"

#include <algorithm>
#include <cstddef>
#include <unordered_set>

#include <pugixml.hpp>

#include "Quillon/source/lang/Log.h"

namespace svc {
namespace ads {

namespace {

// Cuts white space from both ends and keeps it inside: "  a b\n" has first 2 and last 4, so three
// characters from 2 give "a b". Text of nothing but space gives an empty string.
std::string trimmed(const std::string& text)
{
    const char* const space = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

}

VTRVastParser::VTRVastParser(const std::string& xml) : m_xml(xml)
{
    m_value.reserve(128);
}

bool VTRVastParser::isVideoTypeSupported(const std::string& type)
{
    return type == "video/mp4" || type == "video/m4v" || type == "video/quicktime";
}

// The context flags and m_result are members that are not reset here, so one parser object serves
// one document.
std::multimap<std::string, std::string> VTRVastParser::parse()
{
    pugi::xml_document document;
    // Entities are the five of XML only; no document type, so nothing outside is read.
    const pugi::xml_parse_result parsed =
        document.load_buffer(m_xml.data(), m_xml.size(), pugi::parse_default & ~pugi::parse_doctype);
    if (!parsed)
        lang::log::write("Ads/VastParser", lang::log::Warning, "Parse error: %s at %d", parsed.description(),
                         static_cast<int>(parsed.offset));
    // A malformed document keeps the part read before the fault; walking it in
    // document order gives the elements as they were read. Of the last node
    // and its parents, those whose closing tag does not follow their last
    // content before the fault were still open there: they never ended. The
    // walk uses no recursion, so deep nesting costs no stack.
    std::unordered_set<const void*> open;
    if (!parsed)
    {
        pugi::xml_node last = document;
        while (last.last_child())
            last = last.last_child();
        // The search for closing tags starts at the last node's own offset, or at the start of the
        // text when pugixml gives none. In "<VAST><Error>abc" no "</Error>" follows "abc", so
        // Error counts as open and "abc" is never stored.
        const ptrdiff_t from = last.offset_debug() >= 0 ? last.offset_debug() : 0;
        const ptrdiff_t to = std::min<ptrdiff_t>(parsed.offset, static_cast<ptrdiff_t>(m_xml.size()));
        const std::string read = from < to ? m_xml.substr(static_cast<size_t>(from), static_cast<size_t>(to - from))
                                           : std::string();
        for (pugi::xml_node at = last; at && at.type() != pugi::node_document; at = at.parent())
            if (at.type() == pugi::node_element && read.find(std::string("</") + at.name()) == std::string::npos)
                open.insert(at.internal_object());
    }
    auto ended = [&open](const pugi::xml_node& element) { return open.count(element.internal_object()) == 0; };
    pugi::xml_node node = document.first_child();
    while (node)
    {
        if (node.type() == pugi::node_element)
        {
            const pugi::xml_attribute type = node.attribute("type");
            const pugi::xml_attribute delivery = node.attribute("delivery");
            const pugi::xml_attribute event = node.attribute("event");
            // A missing attribute reads as an empty string in pugixml, so the flags tell a missing
            // attribute from one written with an empty value.
            elementStarted(node.name(), type.value(), !type.empty(), delivery.value(), !delivery.empty(), event.value(),
                           !event.empty());
            if (node.first_child())
            {
                node = node.first_child();
                continue;
            }
            // An element without children ends right here; one with children ends on the way up,
            // in the loop below.
            if (ended(node))
                elementEnded(node.name());
        }
        else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
        {
            characters(node.value());
        }
        // Next in document order: a sibling, or the end of each parent on the way up.
        while (node && !node.next_sibling())
        {
            node = node.parent();
            if (!node || node.type() == pugi::node_document)
                return m_result;
            if (ended(node))
                elementEnded(node.name());
        }
        if (node)
            node = node.next_sibling();
    }
    return m_result;
}

void VTRVastParser::elementStarted(const std::string& name, const std::string& type, bool hasType,
                                   const std::string& delivery, bool hasDelivery, const std::string& event,
                                   bool hasEvent)
{
    // Once set, this stays set for the rest of the document: from there on VASTAdTagURI is taken
    // and media files are skipped.
    if (!m_isWrapper && name == "Wrapper")
        m_isWrapper = true;
    std::string key;
    bool hasKey = false;
    if (name == "Impression" || name == "Error" || (m_isWrapper && name == "VASTAdTagURI"))
    {
        key = name;
        hasKey = true;
    }
    else if (name == "Creative")
    {
        m_isCreative = true;
    }
    if (m_isCreative && name == "Linear")
        m_isLinearCreative = true;
    if (m_isLinearCreative)
    {
        if (name == "ClickThrough" || name == "ClickTracking")
        {
            key = name;
            hasKey = true;
        }
        else if (name == "MediaFile" && !m_isWrapper)
        {
            if (hasType && isVideoTypeSupported(type))
            {
                // Type and delivery go in at the start tag, the address at the end tag. Nothing
                // links the three entries, and they are separate names in the multimap, so their
                // counts can differ.
                m_result.emplace("type", type);
                // A media file without a delivery keeps the download default.
                if (hasDelivery)
                    m_result.emplace("delivery", delivery);
                key = name;
                hasKey = true;
            }
        }
        else if (name == "Tracking" && hasEvent)
        {
            key = event;
            hasKey = true;
        }
    }
    // An element without a key leaves the current key and the gathered text alone.
    if (hasKey)
    {
        m_key = key;
        m_hasKey = true;
        m_storingChars = true;
    }
}

void VTRVastParser::characters(const char* text)
{
    // Text and CDATA can arrive as several nodes of one element, so the pieces are joined and
    // trimmed once at the end.
    if (m_storingChars)
        m_value += text;
}

void VTRVastParser::elementEnded(const std::string& name)
{
    // A Tracking element with an empty event has a key flag but an empty key, and is dropped here.
    if (m_hasKey && !m_key.empty())
    {
        const std::string text = trimmed(m_value);
        if (!text.empty())
            m_result.emplace(m_key, text);
    }
    // Clearing at every end keeps the text from being stored again when the parents end: after
    // Impression has stored its text, the end of its parent finds no key.
    m_key.clear();
    m_hasKey = false;
    m_value.clear();
    m_storingChars = false;
    if (m_isCreative && name == "Linear")
        m_isLinearCreative = false;
    else if (name == "Creative")
        m_isCreative = false;
}

}
}
