#pragma once
// The program's argument list as handed over at start-up. Options are written
// as "-name" (matched ignoring ASCII case) followed by their values.

#include <string>
#include <vector>

// Keeps the vector itself (the process's own strings are not copied) and
// computes the run-mode flags from "-batchmode" and "-automated".
void InitializeCommandLine(int argc, const char* const* argv);

bool HasCommandLineOption(const char* name);
// Neither "-batchmode" nor "-automated" was given.
bool IsInteractiveRun();
bool IsBatchMode();
bool IsAutomatedRun();

// The arguments after the first "-name", up to the next argument starting
// with '-'. Later occurrences of the option are ignored.
std::vector<std::string> GetCommandLineValues(const char* name);
// The first of those values, or empty.
std::string GetFirstCommandLineValue(const char* name);
