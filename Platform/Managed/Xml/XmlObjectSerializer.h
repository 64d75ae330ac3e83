#pragma once
// XmlObjectSerializer: a list of objects of one registered class as an XML document,
//   <Root xmlns:xsi=".." xmlns:xsd=".."><List><Item field=".." .../>...</List></Root>
// with one attribute per registered instance field of the item class (int32 in decimal, float in
// the shortest text that reads back to the same value, bool as "true"/"false", string as is). The
// reader takes the document with or without the namespace declarations and a byte-order mark, and
// rejects (XmlException) anything that is not this document, a number that does not parse, or more
// items than it was allowed.
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Managed/Ref.h"

namespace managed {

class Class;
class Object;

class XmlObjectSerializer {
public:
    XmlObjectSerializer(std::string rootElement, std::string listElement, std::string itemElement, Class* itemClass);

    // UTF-8, indented, with an XML declaration; a byte-order mark in front when asked.
    std::string Write(const std::vector<Object*>& items, bool byteOrderMark) const;
    std::vector<Ref<Object>> Read(std::string_view bytes, size_t maxItems) const;

private:
    std::string m_Root;
    std::string m_List;
    std::string m_Item;
    Class* m_ItemClass;
};

}  // namespace managed
