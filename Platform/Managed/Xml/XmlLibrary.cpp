#include "Platform/Managed/Xml/XmlLibrary.h"

#include "Platform/Managed/IO/IOLibrary.h"
#include "Platform/Managed/Xml/XmlDocument.h"
#include "Platform/Managed/Xml/XmlWriter.h"

namespace managed {

const std::vector<Class*>& RegisterXmlLibrary() {
    static const std::vector<Class*> s_Classes = [] {
        RegisterIOLibrary();
        return std::vector<Class*>{
            XmlException::StaticClass(), XmlNode::StaticClass(),     XmlText::StaticClass(),
            XmlElement::StaticClass(),   XmlDocument::StaticClass(), XmlWriterSettings::StaticClass(),
            XmlWriter::StaticClass(),
        };
    }();
    return s_Classes;
}

}  // namespace managed
