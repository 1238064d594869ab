// The nel tool: a readable, diffable text form of native documents, and back.
#include "NelMain.h"

int main(int argc, char **argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return nel::NelMain(arguments, stdin, stdout, stderr);
}
