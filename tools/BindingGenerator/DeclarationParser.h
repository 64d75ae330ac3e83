#pragma once
// Reads a declaration file's text (README.md gives the form). A malformed line stops the parse
// with a DeclarationError naming the file, the line and what was expected there.
#include <stdexcept>
#include <string>

#include "tools/BindingGenerator/Declaration.h"

namespace bindgen {

class DeclarationError : public std::runtime_error {
public:
    DeclarationError(const std::string& path, int line, const std::string& message);
    int line() const { return m_Line; }

private:
    int m_Line;
};

// `path` names the file in messages; its last component without ".decl" is the stem.
Declaration ParseDeclaration(const std::string& text, const std::string& path);

// "std::vector<std::string>" as null texts spell it: "std::vector< std::string >".
std::string DisplayType(const std::string& cppType);

}  // namespace bindgen
