// kuravel-bench-time: runs one command and reports its wall time and peak
// resident memory, measured without a shell in between:
//
//   kuravel-bench-time [-o FILE] COMMAND [ARGS...]
//
// The command's standard output goes to FILE (default /dev/null), its
// standard error stays the caller's. Prints one line to standard output:
//   <wall seconds> <peak RSS in KiB> <exit status> <user seconds> <system seconds>
// where a command ended by signal n has the status 128 + n.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

double secondsSince(const timespec& start) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec - start.tv_sec) +
           static_cast<double>(now.tv_nsec - start.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outPath = "/dev/null";
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "-o") == 0) {
        outPath = argv[2];
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: kuravel-bench-time [-o FILE] COMMAND [ARGS...]\n");
        return 2;
    }

    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        std::fprintf(stderr, "kuravel-bench-time: %s: %s\n", outPath.c_str(), std::strerror(errno));
        return 2;
    }

    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child < 0) {
        std::fprintf(stderr, "kuravel-bench-time: fork: %s\n", std::strerror(errno));
        return 2;
    }
    if (child == 0) {
        dup2(out, STDOUT_FILENO);
        execvp(argv[first], argv + first);
        std::fprintf(stderr, "kuravel-bench-time: %s: %s\n", argv[first], std::strerror(errno));
        _exit(127);
    }

    int status = 0;
    rusage usage{};
    pid_t waited;
    do {
        waited = wait4(child, &status, 0, &usage);
    } while (waited < 0 && errno == EINTR);
    const double wall = secondsSince(start);
    if (waited < 0) {
        std::fprintf(stderr, "kuravel-bench-time: wait: %s\n", std::strerror(errno));
        return 2;
    }
    close(out);

    const int exitStatus = WIFEXITED(status)     ? WEXITSTATUS(status)
                           : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                                 : 255;
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    // ru_maxrss is in KiB on Linux.
    std::printf("%.6f %ld %d %.6f %.6f\n", wall, static_cast<long>(usage.ru_maxrss), exitStatus,
                seconds(usage.ru_utime), seconds(usage.ru_stime));
    return 0;
}
