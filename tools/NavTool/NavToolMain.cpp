/*
 * Runs navtool on the process's arguments, without the program's name.
 */
#include <iostream>

#include "tools/NavTool/NavTool.h"

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return RunNavTool(arguments, std::cout, std::cerr);
}
