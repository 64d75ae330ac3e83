#include "Platform/Managed/Xml/XmlLibrary.h"

#include "Platform/Managed/Xml/XmlDocument.h"

namespace managed {

void RegisterXmlLibrary() {
    XmlException::StaticClass();
    XmlText::StaticClass();
    XmlElement::StaticClass();
    XmlDocument::StaticClass();
}

}  // namespace managed
