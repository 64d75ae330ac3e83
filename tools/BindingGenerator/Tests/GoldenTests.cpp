#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/BindingGenerator/DeclarationParser.h"
#include "tools/BindingGenerator/Generator.h"

namespace {

const std::string kGolden = BINDINGGEN_GOLDEN_DIR;

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Compares with the kept file; BINDINGGEN_UPDATE_GOLDEN=1 rewrites it instead (then review the diff).
void ExpectSameAsKept(const std::string& generated, const std::string& keptName) {
    std::string path = kGolden + "/" + keptName;
    if (std::getenv("BINDINGGEN_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(path, std::ios::binary) << generated;
        return;
    }
    EXPECT_EQ(generated, Read(path)) << keptName << " differs from what the generator writes now";
}

}  // namespace

TEST(BindingGeneratorGolden, TheTinyDeclarationGivesTheKeptFilesOnBothSides)
{
    const std::string path = "tools/BindingGenerator/Tests/golden/Tiny.decl";
    std::string text = Read(kGolden + "/Tiny.decl");
    ASSERT_FALSE(text.empty());
    bindgen::GeneratedFiles native = bindgen::Generate(bindgen::Side::Native, text, path);
    bindgen::GeneratedFiles script = bindgen::Generate(bindgen::Side::Script, text, path);
    ExpectSameAsKept(native.header, "Tiny.native.h.txt");
    ExpectSameAsKept(native.source, "Tiny.native.cpp.txt");
    ExpectSameAsKept(script.header, "Tiny.script.h.txt");
    ExpectSameAsKept(script.source, "Tiny.script.cpp.txt");
}

TEST(BindingGeneratorGolden, AProxyMemberOverATypeWithoutProxyStopsWithTheLine)
{
    const std::string text = "class A\n  native svc::A\n  proxy A\n  method get () -> borrowed svc::B\nend\n";
    try {
        bindgen::Generate(bindgen::Side::Script, text, "A.decl");
        ADD_FAILURE() << "no error";
    } catch (const bindgen::DeclarationError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("A.decl:4: expected a 'uses svc::B <binding>' line", 0), 0u) << error.what();
    }
    // Marked noproxy, the member is left out of the proxy and nothing is missing.
    EXPECT_NO_THROW(bindgen::Generate(bindgen::Side::Script,
                                      "class A\n  native svc::A\n  proxy A\n  method get () -> borrowed svc::B noproxy\nend\n",
                                      "A.decl"));
}
