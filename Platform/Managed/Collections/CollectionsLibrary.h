#pragma once
// Registers the collections part of the class library: the non-generic classes and the
// KeyNotFoundException they throw (generic instances register on first use, like List).
namespace managed {
void RegisterCollectionsLibrary();
}
