/*
 * Lets test children run as the user and group numbered 65534. RunAsNobody does all its allocation
 * and opens the program before it forks. The child then only redirects its standard error, drops
 * its rights with BecomeNobody and runs the program from its open descriptor.
 */
#include "support/process/otheruser.h"

#include <fcntl.h>
#include <grp.h>
#include <unistd.h>

namespace {
constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;
} // namespace

bool BecomeNobody(bool keepRoot) {
    const uid_t saved = keepRoot ? 0 : Nobody;
    // The order matters: groups and the group id can only change while the process is still root,
    // so the user id goes last. With keepRoot, a saved id of 0 lets seteuid(0) get root back
    // later.
    return setgroups(0, nullptr) == 0 && setresgid(NoGroup, NoGroup, keepRoot ? 0 : NoGroup) == 0 &&
           setresuid(Nobody, Nobody, saved) == 0;
}

pid_t RunAsNobody(const std::string& program, const std::vector<std::string>& arguments,
                  int errorFd) {
    // Everything the child needs is made before the fork: it only calls the system.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // Opened while still root, so the program can run even if nobody cannot reach its path.
    const int programFd = open(program.c_str(), O_RDONLY | O_CLOEXEC);
    // A failed fork returns -1 to the caller unchanged.
    const pid_t child = fork();
    if (child == 0) {
        if (errorFd >= 0)
            dup2(errorFd, STDERR_FILENO);
        // _exit leaves the parent's stdio buffers and exit handlers alone in the child.
        if (!BecomeNobody())
            _exit(126);
        if (programFd >= 0)
            fexecve(programFd, argv.data(), environ);
        // Reached when the program could not be opened or fexecve returned.
        _exit(127);
    }
    if (programFd >= 0)
        close(programFd);
    return child;
}
