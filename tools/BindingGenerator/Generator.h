#pragma once
// One run of the generator: a declaration file in, the files of one side out.
#include <string>

#include "tools/BindingGenerator/NativeEmitter.h"

namespace bindgen {

enum class Side { Native, Script };

// The two files of one side for a declaration's text; `path` names it in messages and banners.
// Generated headers include each other as "<includeRoot>/<side>/<stem>.h".
GeneratedFiles Generate(Side side, const std::string& text, const std::string& path,
                        const std::string& includeRoot = "Bindings/generated");

// Reads the declaration, writes <folder>/<stem>.h and <folder>/<stem>.cpp where their text
// changed. Throws DeclarationError for a malformed declaration, std::runtime_error for I/O.
void GenerateFiles(Side side, const std::string& declarationPath, const std::string& folder,
                   const std::string& includeRoot);

}  // namespace bindgen
