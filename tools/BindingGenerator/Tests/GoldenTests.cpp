/*
 * Runs the binding generator over a kept declaration and over short declarations held in strings,
 * and checks text, file handling and errors. Generate works on text in memory, so its result can
 * be compared directly with files kept in the golden folder. GenerateFiles writes to a real
 * folder, which a watch observes so that the order of file operations can be checked as well.
 * Expected failures arrive as DeclarationError, whose message starts with the declaration name and
 * the line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/Files/FileNames.h"
#include "TestSupport/FolderWatch.h"
#include "TestSupport/TempDirectory.h"
#include "tools/BindingGenerator/DeclarationParser.h"
#include "tools/BindingGenerator/Generator.h"

namespace {

const std::string kGolden = BINDINGGEN_GOLDEN_DIR;

// Binary mode keeps line endings as they are on disk, so a comparison sees the exact bytes. A file
// that can't be opened gives an empty string instead of an error, and callers have to allow for
// that.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Compares with the kept file; BINDINGGEN_UPDATE_GOLDEN=1 rewrites it instead (then review the diff).
void ExpectSameAsKept(const std::string& generated, const std::string& keptName) {
    std::string path = kGolden + "/" + keptName;
    // Only the presence of the variable counts: set to 0 it still rewrites. In that mode nothing
    // is compared, so the test passes whatever was generated.
    if (std::getenv("BINDINGGEN_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(path, std::ios::binary) << generated;
        return;
    }
    EXPECT_EQ(generated, Read(path)) << keptName << " differs from what the generator writes now";
}

bool IsTemporaryOfAnOutput(const std::string& name) {
    return files::IsTemporaryNameOf(name, "Tiny.h") || files::IsTemporaryNameOf(name, "Tiny.cpp");
}

}  // namespace

TEST(BindingGeneratorGolden, TheTinyDeclarationGivesTheKeptFilesOnBothSides)
{
    const std::string path = "tools/BindingGenerator/Tests/golden/Tiny.decl";
    std::string text = Read(kGolden + "/Tiny.decl");
    // A declaration that can't be read comes back empty, so the test stops here before it compares
    // or rewrites a kept file from no input.
    ASSERT_FALSE(text.empty());
    bindgen::GeneratedFiles native = bindgen::Generate(bindgen::Side::Native, text, path);
    bindgen::GeneratedFiles script = bindgen::Generate(bindgen::Side::Script, text, path);
    ExpectSameAsKept(native.header, "Tiny.native.h.txt");
    ExpectSameAsKept(native.source, "Tiny.native.cpp.txt");
    ExpectSameAsKept(script.header, "Tiny.script.h.txt");
    ExpectSameAsKept(script.source, "Tiny.script.cpp.txt");
}

// Each file goes to a temporary file of its own name and is synced into place; an unchanged one is
// not written again.
TEST(BindingGeneratorGolden, TheFilesAreWrittenWholeAndOnlyWhenTheyChange)
{
    testsupport::TempDirectory folder;
    // The watch has to exist before the first GenerateFiles call, or the events of that call would
    // be missed.
    testsupport::FolderWatch watch(folder.Path());
    const std::string declaration = kGolden + "/Tiny.decl";
    bindgen::GenerateFiles(bindgen::Side::Native, declaration, folder.Path(), "Bindings/generated");
    const std::vector<std::string> events = watch.Events();
    for (const char* name : {"Tiny.h", "Tiny.cpp"})
    {
        const auto moved = std::find(events.begin(), events.end(), std::string("moved ") + name);
        ASSERT_NE(moved, events.end()) << name << ": " << testing::PrintToString(events);
        // The search starts at the move, so an opening of the folder that came earlier does not
        // count. One opening after both moves satisfies both names.
        EXPECT_NE(std::find(moved, events.end(), "opened the folder"), events.end()) << name << " was not synced";
    }
    for (const std::string& event : events)
    {
        if (event.rfind("made ", 0) == 0)
        {
            // "made " is five characters long, so substr(5) leaves the bare file name. A file
            // created directly under its final name would show up here.
            EXPECT_TRUE(IsTemporaryOfAnOutput(event.substr(5))) << event;
        }
    }
    // Generate gets the same declaration path as GenerateFiles did, so the two results differ only
    // if writing changed the text.
    EXPECT_EQ(Read(folder.File("Tiny.h")), bindgen::Generate(bindgen::Side::Native, Read(declaration), declaration).header);

    bindgen::GenerateFiles(bindgen::Side::Native, declaration, folder.Path(), "Bindings/generated");
    // Events() was already read once after the first run, so this expects only what the second run
    // added.
    EXPECT_TRUE(watch.Events().empty()) << "nothing changed, nothing written";
}

TEST(BindingGeneratorGolden, AProxyMemberOverATypeWithoutProxyStopsWithTheLine)
{
    const std::string text = "class A\n  native svc::A\n  proxy A\n  method get () -> borrowed svc::B\nend\n";
    try {
        bindgen::Generate(bindgen::Side::Script, text, "A.decl");
        ADD_FAILURE() << "no error";
    } catch (const bindgen::DeclarationError& error) {
        // rfind with position 0 tests for a prefix, so the message may go on after it. The 4 is
        // the method line, counted from 1: class, native, proxy, method.
        EXPECT_EQ(std::string(error.what()).rfind("A.decl:4: expected a 'uses svc::B <binding>' line", 0), 0u) << error.what();
    }
    // Marked noproxy, the member is left out of the proxy and nothing is missing.
    EXPECT_NO_THROW(bindgen::Generate(bindgen::Side::Script,
                                      "class A\n  native svc::A\n  proxy A\n  method get () -> borrowed svc::B noproxy\nend\n",
                                      "A.decl"));
}
