// peak_memory_probe RESULT PROGRAM [ARGUMENTS...]
//
// Runs PROGRAM as a child of this small process and writes to RESULT its exit status and
// its peak resident memory in KiB. A program started straight from the large benchmark
// process would count that process's memory as its own: Linux keeps, across exec, the
// peak of the memory the new program was started from.
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return 1;
    std::FILE* result = std::fopen(argv[1], "w");
    if (!result)
        return 1;
    std::fprintf(result, "%d %ld\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss);
    return std::fclose(result) == 0 ? 0 : 1;
}
