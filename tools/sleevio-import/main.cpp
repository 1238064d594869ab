// sleevio-import: imports Sleevio disc-label projects into native documents through the filter
// module, as the host program does.
#include "HostSystem.h"
#include "ImportMain.h"

int main(int argc, char **argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const host::Console console = {stdout, stderr, host::IsTerminal(stderr),
                                   host::IsTerminal(stdout), stdin};
    return host::ImportMain(arguments, console);
}
