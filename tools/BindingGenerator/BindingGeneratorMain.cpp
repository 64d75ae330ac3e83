// bindinggen native|script <declaration file> <output folder> [<include root>]
// Writes <stem>.h and <stem>.cpp of one side; a file whose text did not change is left alone,
// so that nothing that includes it is rebuilt. A malformed declaration prints its file, line
// and what was expected, and exits with 1.
#include <cstdio>
#include <exception>
#include <string>

#include "tools/BindingGenerator/Generator.h"

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: bindinggen native|script <declaration file> <output folder> [<include root>]\n");
        return 2;
    }
    std::string side = argv[1];
    if (side != "native" && side != "script") {
        std::fprintf(stderr, "bindinggen: the side is 'native' or 'script', not '%s'\n", side.c_str());
        return 2;
    }
    try {
        bindgen::GenerateFiles(side == "native" ? bindgen::Side::Native : bindgen::Side::Script, argv[2], argv[3],
                               argc == 5 ? argv[4] : "Bindings/generated");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
