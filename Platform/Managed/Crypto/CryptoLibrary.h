#pragma once
// Registers the hashing and cipher part of the class library.
namespace managed {
void RegisterCryptoLibrary();
}
