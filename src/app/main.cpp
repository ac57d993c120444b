/*
 * Runs the whole program on the process's arguments and standard streams.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/App.h"

int main(int argc, char** argv) {
    // Leaves out argv[0], the program's name.
    std::vector<std::string> args(argv + 1, argv + argc);
    return app::RunProgram(args, std::cin, std::cout, std::cerr);
}
