// sleevio-import: imports Sleevio disc-label projects into native documents through the filter
// module, as the host program does.
#include "ImportMain.h"
#include "OutputSystem.h"

int main(int argc, char **argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const host::Console console = {stdout, stderr, tools::IsTerminal(stderr),
                                   tools::IsTerminal(stdout), stdin};
    return host::ImportMain(arguments, console);
}
