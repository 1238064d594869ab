// The nel command line: `nel dump [--json] FILE [-o OUT]` and `nel build FILE -o OUT`, with
// "-" for standard input or output. Exit status 0 on success, 1 on failure, 2 for bad usage.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace nel {

int NelMain(const std::vector<std::string> &arguments, FILE *in, FILE *out, FILE *err);

} // namespace nel
