#pragma once
// Runs a shell command (the real executable, in the app tests) and collects
// its exit code and everything it wrote to stdout and stderr.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace mh::test {

struct ProcessResult {
    int exitCode = -1;  ///< -1 when it did not exit normally
    std::string out;
};

inline ProcessResult RunCommand(const std::string& command) {
    ProcessResult r;
    if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
        int status = pclose(p);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return r;
}

}  // namespace mh::test
