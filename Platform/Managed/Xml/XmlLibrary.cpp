#include "Platform/Managed/Xml/XmlLibrary.h"

#include "Platform/Managed/Xml/XmlDocument.h"
#include "Platform/Managed/Xml/XmlWriter.h"

namespace managed {

void RegisterXmlLibrary() {
    XmlException::StaticClass();
    XmlText::StaticClass();
    XmlElement::StaticClass();
    XmlDocument::StaticClass();
    XmlWriter::StaticClass();
}

}  // namespace managed
