// The main program of a fuzz target built without libFuzzer: it replays inputs through the
// target once each, so that the committed corpus and regressions run under any compiler.
//   fuzz_TARGET PATH...   every file named, and every file in each directory named (in name
//                         order); a directory that does not exist holds no inputs.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

bool ReadWhole(const std::filesystem::path &path, std::vector<uint8_t> *bytes) {
    std::ifstream in(path, std::ios_base::binary);
    if (!in)
        return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The inputs a path names: the file itself, or the regular files of the directory.
bool Collect(const std::filesystem::path &path, std::vector<std::filesystem::path> *inputs) {
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) {
        if (!std::filesystem::exists(path, error))
            return false;
        inputs->push_back(path);
        return true;
    }
    std::vector<std::filesystem::path> found;
    for (std::filesystem::directory_iterator it(path, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file(error))
            found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    inputs->insert(inputs->end(), found.begin(), found.end());
    return !error;
}

} // namespace

int main(int argc, char **argv) {
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        const std::filesystem::path path(argv[i]);
        if (!std::filesystem::exists(path, error))
            continue;
        if (!Collect(path, &inputs)) {
            std::fprintf(stderr, "%s: cannot list %s\n", argv[0], argv[i]);
            return 1;
        }
    }
    std::vector<uint8_t> bytes;
    for (const auto &input : inputs) {
        if (!ReadWhole(input, &bytes)) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], input.string().c_str());
            return 1;
        }
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("replayed %zu inputs\n", inputs.size());
    return 0;
}
