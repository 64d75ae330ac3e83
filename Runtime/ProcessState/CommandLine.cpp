#include "Runtime/ProcessState/CommandLine.h"

#include "Runtime/Core/StringUtility.h"

namespace command_line_detail
{
int g_ArgumentCount = 0;
const char* const* g_Arguments = nullptr;
bool g_BatchMode = false;
bool g_Automated = false;

bool IsOption(const char* argument, const char* name)
{
    return argument != nullptr && argument[0] == '-' && StrICmp(argument + 1, name) == 0;
}
}  // namespace command_line_detail

using namespace command_line_detail;

void InitializeCommandLine(int argc, const char* const* argv)
{
    g_ArgumentCount = argv != nullptr ? argc : 0;
    g_Arguments = argv;
    g_BatchMode = HasCommandLineOption("batchmode");
    g_Automated = HasCommandLineOption("automated");
}

bool HasCommandLineOption(const char* name)
{
    for (int i = 0; i < g_ArgumentCount; ++i)
        if (IsOption(g_Arguments[i], name))
            return true;
    return false;
}

bool IsInteractiveRun() { return !g_BatchMode && !g_Automated; }
bool IsBatchMode() { return g_BatchMode; }
bool IsAutomatedRun() { return g_Automated; }

std::vector<std::string> GetCommandLineValues(const char* name)
{
    std::vector<std::string> values;
    int i = 0;
    while (i < g_ArgumentCount && !IsOption(g_Arguments[i], name))
        ++i;
    for (++i; i < g_ArgumentCount; ++i)
    {
        const char* argument = g_Arguments[i];
        if (argument == nullptr || argument[0] == '-')
            break;
        values.push_back(argument);
    }
    return values;
}

std::string GetFirstCommandLineValue(const char* name)
{
    std::vector<std::string> values = GetCommandLineValues(name);
    return values.empty() ? std::string() : values.front();
}
