// The sleevio-import command: a reference host of the import filter. Exit status 0 when every
// project was imported (or the action done), 1 when an import or the action failed, 2 for a
// usage error.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace host {

struct Console {
    FILE *out;
    FILE *err;
    // Show a progress line on err while several projects are imported (err is a terminal).
    bool progress;
    // out is a terminal: a native document is not written onto it unless --force asks.
    bool outTerminal = false;
    // Where an input "-" is read from.
    FILE *in = stdin;
};

int ImportMain(const std::vector<std::string> &arguments, const Console &console);

} // namespace host
