/*
 * Turns objects of one registered class into an XML document and back, driven by the class's field
 * table rather than by code written per class. Writing builds a pugixml tree in memory, turns each
 * instance field into attribute text, and saves the tree to a string. Reading parses the whole
 * buffer, checks the root's name, then creates an object per item element and stores the
 * attributes straight into its memory. Both directions use the same field list and the same four
 * field types, so a new type needs a case in both switches.
 */
#include "Platform/Managed/Xml/XmlObjectSerializer.h"

#include <charconv>
#include <limits>
#include <cstring>
#include <pugixml.hpp>
#include <sstream>

#include "Platform/Managed/Class.h"
#include "Platform/Managed/Exception.h"
#include "Platform/Managed/Field.h"
#include "Platform/Managed/String.h"
#include "Platform/Managed/Type.h"
#include "Platform/Managed/Xml/XmlDocument.h"

namespace managed {

namespace {
// Written on the root by Write; Read does not look at them, so documents without them load too.
const char* const kInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";
const char* const kSchemaNamespace = "http://www.w3.org/2001/XMLSchema";

// Being noreturn, it lets the switches below end in a failing default without a return value.
[[noreturn]] void Fail(const std::string& message) { Throw<XmlException>(message); }

// The instance fields of the class and its bases, bases first.
std::vector<const Field*> InstanceFields(const Class* klass) {
    // Each parent goes in at the front, so for C derived from B derived from A the chain is A, B,
    // C. That order decides the order of the attributes in the written document.
    std::vector<const Class*> chain;
    for (const Class* c = klass; c != nullptr; c = c->GetParent())
        chain.insert(chain.begin(), c);
    std::vector<const Field*> fields;
    for (const Class* c : chain)
        for (const Field* field : c->GetFields())
            if (!field->IsStatic())
                fields.push_back(field);
    return fields;
}

// The offset counts from the start of the Object, so the object must be an instance of the class
// that the field came from, or of one derived from it.
unsigned char* Slot(Object* object, const Field* field) {
    return reinterpret_cast<unsigned char*>(object) + field->offset;
}

// Gives the attribute text for one field, in a form that SetField can read. A null string gives
// the same empty text as an empty one, so the document does not keep that difference.
std::string FieldText(Object* object, const Field* field) {
    unsigned char* slot = Slot(object, field);
    char buffer[64];
    switch (field->type->code) {
    case TypeCode::Int32: {
        int32_t value;
        std::memcpy(&value, slot, sizeof value);
        return std::to_string(value);
    }
    case TypeCode::Single: {
        float value;
        std::memcpy(&value, slot, sizeof value);
        // Without a precision, to_chars gives the shortest text that reads back to the same float,
        // 0.1 rather than 0.100000001. Such text is far shorter than the buffer, so the error code
        // is not looked at.
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, result.ptr);
    }
    case TypeCode::Boolean: return *reinterpret_cast<bool*>(slot) ? "true" : "false";
    case TypeCode::String: {
        Ref<String> text = *reinterpret_cast<Ref<String>*>(slot);
        return text ? text->ToUtf8() : std::string();
    }
    default: Fail(std::string("The field '") + field->name + "' has a type the document cannot hold.");
    }
}

// The counterpart of FieldText. Numbers and booleans are parsed from the range between text and
// end, and the slot is written only after the value has been accepted, so a rejected attribute
// leaves the field as it was.
void SetField(Object* object, const Field* field, const char* text) {
    unsigned char* slot = Slot(object, field);
    const char* end = text + std::strlen(text);
    // XML allows white space around a number.
    while (text < end && std::strchr(" \t\r\n", *text) != nullptr) ++text;
    while (end > text && std::strchr(" \t\r\n", end[-1]) != nullptr) --end;
    auto bad = [&]() { Fail(std::string("The attribute '") + field->name + "' does not hold a " + "valid value."); };
    switch (field->type->code) {
    case TypeCode::Int32: {
        int32_t value = 0;
        // from_chars takes a minus sign but no plus sign, so for "+7" parsing starts at the 7.
        const char* start = (text < end && *text == '+') ? text + 1 : text;
        auto result = std::from_chars(start, end, value);
        // Both tests are needed: "99999999999" sets the error code because it overflows, while
        // "12x" parses as 12 without an error and is caught only because parsing stopped before
        // the end.
        if (result.ec != std::errc() || result.ptr != end) bad();
        std::memcpy(slot, &value, sizeof value);
        return;
    }
    case TypeCode::Single: {
        float value = 0;
        std::string_view view(text, static_cast<size_t>(end - text));
        if (view == "INF") value = std::numeric_limits<float>::infinity();
        else if (view == "-INF") value = -std::numeric_limits<float>::infinity();
        else if (view == "NaN") value = std::numeric_limits<float>::quiet_NaN();
        else {
            auto result = std::from_chars(text, end, value);
            if (result.ec != std::errc() || result.ptr != end) bad();
        }
        std::memcpy(slot, &value, sizeof value);
        return;
    }
    case TypeCode::Boolean: {
        // The comparison is exact, so "True" is rejected.
        std::string_view view(text, static_cast<size_t>(end - text));
        if (view == "true" || view == "1") *reinterpret_cast<bool*>(slot) = true;
        else if (view == "false" || view == "0") *reinterpret_cast<bool*>(slot) = false;
        else bad();
        return;
    }
    case TypeCode::String: *reinterpret_cast<Ref<String>*>(slot) = String::FromUtf8(std::string_view(text)); return;
    default: Fail(std::string("The field '") + field->name + "' has a type the document cannot hold.");
    }
}

// pugixml may hand over its output in several pieces, so each one is appended.
struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};
}  // namespace

// The class pointer is kept but not owned; the class must outlive the serializer, as both Write
// and Read use it.
XmlObjectSerializer::XmlObjectSerializer(std::string rootElement, std::string listElement, std::string itemElement,
                                         Class* itemClass)
    : m_Root(std::move(rootElement)), m_List(std::move(listElement)), m_Item(std::move(itemElement)), m_ItemClass(itemClass) {}

// Each item must be a non-null instance of the item class, because its fields are read by offset
// without a check.
std::string XmlObjectSerializer::Write(const std::vector<Object*>& items, bool byteOrderMark) const {
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = document.append_child(m_Root.c_str());
    root.append_attribute("xmlns:xsi") = kInstanceNamespace;
    root.append_attribute("xmlns:xsd") = kSchemaNamespace;
    pugi::xml_node list = root.append_child(m_List.c_str());
    const std::vector<const Field*> fields = InstanceFields(m_ItemClass);
    for (Object* item : items) {
        pugi::xml_node element = list.append_child(m_Item.c_str());
        // pugixml copies the assigned text, so the temporary string may end with the statement.
        for (const Field* field : fields)
            element.append_attribute(field->name) = FieldText(item, field).c_str();
    }
    StringWriter writer;
    // The mark has to be in place before saving, since the writer appends after it.
    if (byteOrderMark) writer.text = "\xEF\xBB\xBF";
    // The flag only turns off the declaration pugixml would add by itself; the node appended above
    // is still written.
    document.save(writer, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return writer.text;
}

std::vector<Ref<Object>> XmlObjectSerializer::Read(std::string_view bytes, size_t maxItems) const {
    pugi::xml_document document;
    pugi::xml_parse_result parsed =
        document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_declaration, pugi::encoding_auto);
    if (!parsed) Fail(std::string("The document does not parse: ") + parsed.description());
    pugi::xml_node root = document.document_element();
    if (std::strcmp(root.name(), m_Root.c_str()) != 0) Fail("The document's root is not '" + m_Root + "'.");
    std::vector<Ref<Object>> items;
    pugi::xml_node list = root.child(m_List.c_str());
    // A root without the list element counts as an empty list, not as an error.
    if (!list) return items;
    const std::vector<const Field*> fields = InstanceFields(m_ItemClass);
    for (pugi::xml_node element = list.child(m_Item.c_str()); element; element = element.next_sibling(m_Item.c_str())) {
        // Checked before the object is created: with a limit of 2, the third item element throws
        // and nothing is returned.
        if (items.size() >= maxItems) Fail("The document holds more than " + std::to_string(maxItems) + " items.");
        Ref<Object> item = m_ItemClass->CreateInstance();
        // Runs before the attributes are applied, so that they override the constructor's values.
        // A field whose attribute is absent keeps what it has at this point.
        if (m_ItemClass->HasDefaultConstructor()) m_ItemClass->RunDefaultConstructor(item.Get());
        for (const Field* field : fields)
            if (pugi::xml_attribute attribute = element.attribute(field->name))
                SetField(item.Get(), field, attribute.value());
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace managed
