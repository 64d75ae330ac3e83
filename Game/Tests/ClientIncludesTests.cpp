// The game reaches the cloud client through its script-level proxies; the few game files that go
// below them are listed, each with its native headers, in docs/game-and-cloud-client.md. A new
// file or header below the proxies that the document does not name fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Compares two lists that must agree: the native client headers included by the game's sources,
// and those named in the table of the document. NativeIncludesOfTheGame scans the source tree,
// DocumentedRows parses the table, and both key their results by the file's path from the root
// with forward slashes. The test then checks both directions, so a new include without a row fails
// and so does a row whose include is gone. Everything is read from the source tree at run time, so
// SOURCE_ROOT must point to a checkout on the machine that runs the test.
const fs::path kSourceRoot = SOURCE_ROOT;

// A file that cannot be opened gives an empty string, not an error. For the document that means no
// rows, and the test then reports the first file as having none. Binary mode keeps a carriage
// return at the end of a line; the patterns are not anchored there, so it does no harm.
std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The folder has to stand at the very start: "Client/A.h" counts, "Game/Client/A.h" does not.
bool IsNativeClientHeader(const std::string& header)
{
    for (const char* below : {"Client/", "Bindings/native/", "Bindings/generated/native/", "Quillon/"})
        if (header.rfind(below, 0) == 0)
            return true;
    return false;
}

// Each game source's native client headers, keyed by its path from the root; tests left out.
std::map<std::string, std::set<std::string>> NativeIncludesOfTheGame()
{
    // Matches quoted includes alone; angle brackets are passed over, and so is an include behind a
    // comment sign, since just spaces may come before the #.
    const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
    std::map<std::string, std::set<std::string>> found;
    // If the Game folder does not exist the iterator throws, which fails the test and is not taken
    // for a game without sources.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kSourceRoot / "Game"))
    {
        // The generic form has forward slashes on each platform; the folder filters below and the
        // document's paths rely on it.
        const std::string relative = fs::relative(entry.path(), kSourceRoot).generic_string();
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h") ||
            relative.find("/Tests/") != std::string::npos || relative.find("/TestTools/") != std::string::npos)
            continue;
        std::istringstream lines(ReadWhole(entry.path()));
        std::smatch match;
        for (std::string line; std::getline(lines, line);)
            if (std::regex_search(line, match, include) && IsNativeClientHeader(match[1]))
                found[relative].insert(match[1]);
    }
    return found;
}

// The document's table: each row's file and the headers it names (a trailing * names a folder).
std::map<std::string, std::vector<std::string>> DocumentedRows()
{
    const std::regex row(R"re(^\| `(Game/[^`]+)` \| ([^|]+) \|)re");
    const std::regex quoted("`([^`]+)`");
    std::map<std::string, std::vector<std::string>> rows;
    std::istringstream lines(ReadWhole(kSourceRoot / "docs" / "game-and-cloud-client.md"));
    std::smatch match;
    for (std::string line; std::getline(lines, line);)
    {
        if (!std::regex_search(line, match, row))
            continue;
        // Copied into a string of its own, because the regex iterator below keeps pointing into
        // the text it walks through.
        const std::string headers = match[2];
        // A file with two rows gets the headers of both. A row that quotes no header leaves an
        // empty list, and each header the file includes is then reported.
        std::vector<std::string>& named = rows[match[1]];
        for (std::sregex_iterator it(headers.begin(), headers.end(), quoted), end; it != end; ++it)
            named.push_back((*it)[1]);
    }
    return rows;
}

bool Names(const std::vector<std::string>& named, const std::string& header)
{
    for (const std::string& entry : named)
        if (entry == header || (!entry.empty() && entry.back() == '*' && header.rfind(entry.substr(0, entry.size() - 1), 0) == 0))
            return true;
    return false;
}
}  // namespace

TEST(ClientIncludesTest, EveryGameFileBelowTheProxiesIsInTheDocumentWithItsHeadersAndNoOtherIs)
{
    const std::map<std::string, std::set<std::string>> found = NativeIncludesOfTheGame();
    const std::map<std::string, std::vector<std::string>> rows = DocumentedRows();
    // With nothing scanned and nothing documented both loops below would be empty and the test
    // would pass without having checked a thing.
    ASSERT_FALSE(found.empty()) << "no game source read under " << kSourceRoot;
    for (const auto& [file, headers] : found)
    {
        const auto row = rows.find(file);
        // Fatal on purpose: the row is dereferenced right after, and the end iterator must not be.
        ASSERT_NE(row, rows.end()) << file << " goes below the proxies but the document has no row for it";
        for (const std::string& header : headers)
            EXPECT_TRUE(Names(row->second, header)) << file << " includes " << header << ", which its row does not name";
        // Looks for the document's path anywhere in the source; its place near the include is not
        // checked.
        const std::string source = ReadWhole(kSourceRoot / file);
        EXPECT_NE(source.find("docs/game-and-cloud-client.md"), std::string::npos)
            << file << " does not say at its include why it goes below the proxies";
    }
    // The opposite direction, which catches rows left behind when a file or an include has been
    // removed.
    for (const auto& [file, named] : rows)
    {
        const auto includes = found.find(file);
        ASSERT_NE(includes, found.end()) << "the document lists " << file << ", which includes no native client header";
        for (const std::string& header : named)
        {
            bool included = false;
            // The row's entry goes in as the list and the real header as the candidate, because
            // the * is understood in the list alone.
            for (const std::string& actual : includes->second)
                included = included || Names({header}, actual);
            EXPECT_TRUE(included) << "the row of " << file << " names " << header << ", which it does not include";
        }
    }
}
