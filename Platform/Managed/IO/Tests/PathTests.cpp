/*
 * Checks the path methods with tables of inputs and expected texts, then with single calls for
 * null, bad characters and random names. S and U convert between C strings and managed strings,
 * and keep null apart from empty in both directions. No test here creates a file, since the
 * methods under test only handle text and settings of the process.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "Platform/Managed/IO/Path.h"
#include "Platform/Managed/Managed.h"
#include "TestSupport/ManagedExceptions.h"

using namespace managed;

namespace pathtest {
Ref<String> S(const char* text) { return text ? String::FromUtf8(text) : Ref<String>(); }
// Null prints as "<null>", so a null result and an empty one cannot pass for each other: the
// directory of "/" is null, that of "noext" is "".
std::string U(const Ref<String>& text) { return text.IsNull() ? "<null>" : text->ToUtf8(); }
}  // namespace pathtest
using namespace pathtest;

TEST(PathTest, PartsOfPaths) {
    struct Case {
        const char* path;
        const char* fileName;
        const char* withoutExtension;
        const char* extension;
        const char* directory;
    };
    // The odd rows fix the rules for points. In ".hidden" the whole name is the extension, a point
    // in a folder name does not count, and "trailing." loses its point but reports no extension.
    const Case cases[] = {
        {"saves/slot1.dat", "slot1.dat", "slot1", ".dat", "saves"},
        {"/var/data/archive.tar.gz", "archive.tar.gz", "archive.tar", ".gz", "/var/data"},
        {"noext", "noext", "noext", "", ""},
        {"dir.d/file", "file", "file", "", "dir.d"},
        {"trailing.", "trailing.", "trailing", "", ""},
        {".hidden", ".hidden", "", ".hidden", ""},
        {"a/b/", "", "", "", "a/b"},
        {"/top", "top", "top", "", "/"},
        {"/", "", "", "", "<null>"},
        {"win\\style.txt", "style.txt", "style", ".txt", "win"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(U(Path::GetFileName(S(c.path))), c.fileName);
        EXPECT_EQ(U(Path::GetFileNameWithoutExtension(S(c.path))), c.withoutExtension);
        EXPECT_EQ(U(Path::GetExtension(S(c.path))), c.extension);
        EXPECT_EQ(U(Path::GetDirectoryName(S(c.path))), c.directory);
        // Ties HasExtension to the same table: it must be true exactly where the expected
        // extension is not empty.
        EXPECT_EQ(Path::HasExtension(S(c.path)), *c.extension != '\0');
    }
    EXPECT_EQ(U(Path::GetFileName(nullptr)), "<null>");
    EXPECT_MANAGED_THROW(Path::GetDirectoryName(S("")), ArgumentException);
}

TEST(PathTest, CombineChangeExtensionAndErrors) {
    struct Case {
        const char* a;
        const char* b;
        const char* combined;
    };
    const Case cases[] = {
        {"data", "file.txt", "data/file.txt"},
        {"data/", "file.txt", "data/file.txt"},
        {"data", "/abs/file", "/abs/file"},
        {"", "file", "file"},
        {"data", "", "data"},
    };
    for (const Case& c : cases) EXPECT_EQ(U(Path::Combine(S(c.a), S(c.b))), c.combined);
    EXPECT_EQ(U(Path::Combine(S("a"), S("b"), S("c.txt"))), "a/b/c.txt");
    EXPECT_EQ(U(Path::ChangeExtension(S("a/b.txt"), S(".png"))), "a/b.png");
    // The only point belongs to the folder, so the extension is added to "c" and "a.b" stays
    // whole.
    EXPECT_EQ(U(Path::ChangeExtension(S("a.b/c"), S("png"))), "a.b/c.png");
    EXPECT_EQ(U(Path::ChangeExtension(S("a/b.txt"), nullptr)), "a/b");
    EXPECT_TRUE(Path::IsPathRooted(S("/x")));
    EXPECT_FALSE(Path::IsPathRooted(S("x/y")));
    EXPECT_EQ(U(Path::GetFullPath(S("/a/b/../c/./d"))), "/a/c/d");
    EXPECT_EQ(U(Path::GetTempPath()).back(), '/');

    EXPECT_MANAGED_THROW(Path::Combine(nullptr, S("x")), ArgumentNullException);
    // The explicit length of 3 carries the NUL into the string; a plain literal would stop at "a".
    EXPECT_MANAGED_THROW(Path::Combine(S("x"), String::FromUtf8(std::string_view("a\0b", 3))), ArgumentException);
}

TEST(PathTest, RandomFileNamesAreEightPointThreeAndNotRepeated) {
    std::set<std::string> names;
    for (int i = 0; i < 200; ++i) {
        const std::string name = U(Path::GetRandomFileName());
        // Asserted, not just expected, because name[8] is read next.
        ASSERT_EQ(name.size(), 12u) << name;
        EXPECT_EQ(name[8], '.') << name;
        for (size_t c = 0; c < name.size(); ++c)
            if (c != 8) {
                // isalnum is undefined for negative values, hence the cast from char.
                EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(name[c]))) << name;
            }
        names.insert(name);
    }
    // Eleven draws from 32 characters give 2^55 names, so a repeat among 200 points to a broken
    // source and not to chance.
    EXPECT_EQ(names.size(), 200u);
}
