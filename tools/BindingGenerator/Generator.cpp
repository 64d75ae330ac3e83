#include "tools/BindingGenerator/Generator.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tools/BindingGenerator/DeclarationParser.h"
#include "tools/BindingGenerator/ScriptEmitter.h"

namespace bindgen {

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the file only when its text changes, through a temporary file renamed into place.
void WriteIfChanged(const std::filesystem::path& path, const std::string& text) {
    std::error_code ignored;
    if (std::filesystem::exists(path, ignored)) {
        if (ReadFile(path.string()) == text) return;
    }
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error(temporary.string() + ": cannot be written");
        out << text;
        if (!out.flush()) throw std::runtime_error(temporary.string() + ": cannot be written");
    }
    std::filesystem::rename(temporary, path);
}

}  // namespace

GeneratedFiles Generate(Side side, const std::string& text, const std::string& path, const std::string& includeRoot) {
    Declaration declaration = ParseDeclaration(text, path);
    declaration.includeRoot = includeRoot;
    return side == Side::Native ? EmitNative(declaration) : EmitScript(declaration);
}

void GenerateFiles(Side side, const std::string& declarationPath, const std::string& folder,
                   const std::string& includeRoot) {
    std::string text = ReadFile(declarationPath);
    GeneratedFiles files = Generate(side, text, declarationPath, includeRoot);
    std::string stem = ParseDeclaration(text, declarationPath).stem;
    std::filesystem::create_directories(folder);
    WriteIfChanged(std::filesystem::path(folder) / (stem + ".h"), files.header);
    WriteIfChanged(std::filesystem::path(folder) / (stem + ".cpp"), files.source);
}

}  // namespace bindgen
