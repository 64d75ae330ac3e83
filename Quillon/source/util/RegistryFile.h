#pragma once
// The registry file's format: the AES-256-CBC encryption (zero vector, random
// ISO 10126 padding) of the registry's compact JSON text, and nothing else. A
// Null registry is an empty file.

#include <string>
#include <vector>

#include "Quillon/source/util/JSON.h"

namespace util {

class RegistryFile
{
public:
    static const char* const FileName;      // "quillon.registry"
    static const char* const KeptAsideSuffix;  // an undecodable file is kept as its name, this and a unique ending

    enum class Decoded
    {
        Value,          // the registry was read
        Undecryptable,  // not whole blocks, or a last byte above 16
        NotJSON,        // the text did not parse
    };

    // Reads a file's bytes into `value`. For NotJSON, `problem` holds the parse
    // error's reason and line, never the text.
    static Decoded decode(const std::vector<unsigned char>& bytes, const std::vector<unsigned char>& key, JSON& value,
                          std::string& problem);
    static std::vector<unsigned char> encode(const JSON& value, const std::vector<unsigned char>& key);
};

}
