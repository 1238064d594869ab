// The timer of bench/compare.sh: runs two commands in turn (A B A B ...), each run timed from
// the fork to the end of its process, so that a change of the machine's load hits both alike and
// nothing but the commands is timed (no shell, no date process). It prints the median time of
// each, the median of the ratios A/B of the pairs and their spread, and the peak resident memory
// of each (the largest of its runs). Standard output and error of the commands go to /dev/null
// (a command that fails is run once more to show its messages); the files named with --remove
// are removed before every run.
//
//     sleevio_pair [--runs N] [--remove FILE]... A-COMMAND... -- B-COMMAND...
//     sleevio_pair --peak COMMAND...       the peak resident memory of one run, KiB
//
// Output: "A-SECONDS B-SECONDS RATIO RATIO-LOW RATIO-HIGH A-PEAK-KIB B-PEAK-KIB", the spread
// being the lowest and highest ratio of the pairs.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Run {
    double seconds = 0;
    long peakKib = 0;
};

double Now() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// One run of the command; exits the timer when it cannot start or fails.
Run RunOnce(const std::vector<char *> &command, const std::vector<std::string> &removed,
            bool quiet = true) {
    for (const std::string &file : removed)
        unlink(file.c_str());
    const double start = Now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("sleevio_pair: fork");
        std::exit(1);
    }
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            if (quiet)
                dup2(null, STDERR_FILENO);
        }
        execvp(command[0], command.data());
        std::fprintf(stderr, "sleevio_pair: %s: %s\n", command[0], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    rusage usage;
    if (wait4(child, &status, 0, &usage) != child) {
        std::perror("sleevio_pair: wait4");
        std::exit(1);
    }
    Run run;
    run.seconds = Now() - start;
    run.peakKib = usage.ru_maxrss;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        if (quiet)
            RunOnce(command, removed, false);
        std::fprintf(stderr, "sleevio_pair: failed:");
        for (char *word : command)
            if (word != nullptr)
                std::fprintf(stderr, " %s", word);
        std::fprintf(stderr, "\n");
        std::exit(1);
    }
    return run;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int Usage() {
    std::fprintf(stderr, "usage: sleevio_pair [--runs N] [--remove FILE]... A-COMMAND... -- "
                         "B-COMMAND...\n       sleevio_pair --peak COMMAND...\n");
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    int runs = 9;
    std::vector<std::string> removed;
    int at = 1;
    if (at < argc && std::strcmp(argv[at], "--peak") == 0) {
        std::vector<char *> command(argv + at + 1, argv + argc);
        if (command.empty())
            return Usage();
        command.push_back(nullptr);
        std::printf("%ld\n", RunOnce(command, removed).peakKib);
        return 0;
    }
    for (; at + 1 < argc; at += 2) {
        if (std::strcmp(argv[at], "--runs") == 0)
            runs = std::atoi(argv[at + 1]);
        else if (std::strcmp(argv[at], "--remove") == 0)
            removed.push_back(argv[at + 1]);
        else
            break;
    }
    std::vector<char *> a;
    std::vector<char *> b;
    for (; at < argc && std::strcmp(argv[at], "--") != 0; ++at)
        a.push_back(argv[at]);
    for (++at; at < argc; ++at)
        b.push_back(argv[at]);
    if (a.empty() || b.empty() || runs < 1)
        return Usage();
    a.push_back(nullptr);
    b.push_back(nullptr);

    // One run of each first: it fills the page cache and the loader's caches for both.
    RunOnce(a, removed);
    RunOnce(b, removed);
    std::vector<double> timesA;
    std::vector<double> timesB;
    std::vector<double> ratios;
    long peakA = 0;
    long peakB = 0;
    for (int i = 0; i < runs; ++i) {
        const Run runA = RunOnce(a, removed);
        const Run runB = RunOnce(b, removed);
        timesA.push_back(runA.seconds);
        timesB.push_back(runB.seconds);
        ratios.push_back(runA.seconds / runB.seconds);
        peakA = std::max(peakA, runA.peakKib);
        peakB = std::max(peakB, runB.peakKib);
    }
    for (const std::string &file : removed)
        unlink(file.c_str());
    std::printf("%.6f %.6f %.3f %.3f %.3f %ld %ld\n", Median(timesA), Median(timesB),
                Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()), peakA, peakB);
    return 0;
}
