/*
 * Turns a declaration's text into the header and source of one side, in memory or on disk. The
 * disk path reads the file, has Generate parse it and pick the emitter, then writes both texts
 * under the declaration's stem. Parsing and emitting finish before the first write, so a malformed
 * declaration leaves the existing outputs as they were.
 */
#include "tools/BindingGenerator/Generator.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Platform/Files/AtomicFile.h"
#include "tools/BindingGenerator/DeclarationParser.h"
#include "tools/BindingGenerator/ScriptEmitter.h"

namespace bindgen {

namespace {

std::string ReadFile(const std::string& path) {
    // Binary mode keeps line endings as they are, so WriteIfChanged compares exact bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the file only when its text changes, whole (files::ReplaceFile): two generators of one
// output never share a temporary file, and a killed one leaves the old file.
void WriteIfChanged(const std::filesystem::path& path, const std::string& text) {
    std::error_code ignored;
    if (std::filesystem::exists(path, ignored)) {
        // Returning here keeps the file's modification time, so a build that compares times sees
        // no change.
        if (ReadFile(path.string()) == text) return;
    }
    files::FileError error;
    if (!files::ReplaceFile(path.string(), text, error)) throw std::runtime_error(error.Describe(path.string()));
}

}  // namespace

GeneratedFiles Generate(Side side, const std::string& text, const std::string& path, const std::string& includeRoot) {
    Declaration declaration = ParseDeclaration(text, path);
    // The emitters read the include root from the declaration, so it must be set before either
    // runs.
    declaration.includeRoot = includeRoot;
    return side == Side::Native ? EmitNative(declaration) : EmitScript(declaration);
}

void GenerateFiles(Side side, const std::string& declarationPath, const std::string& folder,
                   const std::string& includeRoot) {
    std::string text = ReadFile(declarationPath);
    GeneratedFiles files = Generate(side, text, declarationPath, includeRoot);
    // Generate returns just the two texts, so the declaration is parsed again for its stem.
    std::string stem = ParseDeclaration(text, declarationPath).stem;
    std::filesystem::create_directories(folder);
    WriteIfChanged(std::filesystem::path(folder) / (stem + ".h"), files.header);
    WriteIfChanged(std::filesystem::path(folder) / (stem + ".cpp"), files.source);
}

}  // namespace bindgen
