#pragma once
// Registers the XML part of the class library.
namespace managed {
void RegisterXmlLibrary();
}
