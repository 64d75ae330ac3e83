/*
 * Splits a scene's argument file into words for a player's command line, and picks the suspicious
 * lines out of a player's output. The scene form only derives the file's path and leaves the
 * reading to the general one.
 */
#include "TestSupport/PlayerArguments.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testsupport {

std::vector<std::string> ReadPlayerArguments(const std::string& path)
{
    std::vector<std::string> arguments;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
    {
        std::istringstream words(line);
        std::string word;
        // The test is on the first word, so an indented '#' also skips the line, while a '#'
        // further along is kept as an argument. Quotes have no effect: a value cannot contain a
        // space.
        if (!(words >> word) || word[0] == '#')
            continue;
        do
            arguments.push_back(word);
        while (words >> word);
    }
    return arguments;
}

std::vector<std::string> ReadSceneInput(const std::string& description)
{
    return ReadPlayerArguments(std::filesystem::path(description).replace_extension(".args").string());
}

std::vector<std::string> TroubleLines(const std::string& output)
{
    std::vector<std::string> found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
    {
        std::string lower = line;
        // The parameter is unsigned because tolower is undefined for negative values, which bytes
        // above 127 can be in a plain char.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        // The words match anywhere in a line, so "0 errors" is reported as well.
        if (lower.find("exception") != std::string::npos || lower.find("warning") != std::string::npos ||
            lower.find("error") != std::string::npos)
            found.push_back(line);
    }
    return found;
}

}
