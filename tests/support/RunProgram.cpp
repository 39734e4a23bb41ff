/*
 * Runs programs in child processes and reduces how they end to one int. Both ways to start go
 * through the same fork and exec; a collected run adds a pipe, read to its end before the child is
 * reaped, while a plain start leaves the child on the caller's output and the wait to the caller.
 */
#include "support/RunProgram.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#ifndef ORV_BIN_DIR
#define ORV_BIN_DIR "."
#endif

std::string BuiltProgramPath(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  return std::string(ORV_BIN_DIR) + "/" + program;
}

namespace {

int Spawn(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
          int outFd) {
  const std::string path = BuiltProgramPath(program);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (outFd >= 0) {
    dup2(outFd, 1);
    dup2(outFd, 2);
  }
  // Every run keeps its single-instance lock to itself (orv-run makes it a
  // folder of its own) whatever lock folder the caller's environment names;
  // a test that wants a shared one passes it in `env`.
  unsetenv("ORV_RUNTIME_DIR");
  // putenv keeps the pointer, not a copy; the strings last until execv replaces the process image.
  for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(path.c_str(), argv.data());
  // Reached only when execv fails; _exit skips the exit handlers and stdio buffers inherited from
  // the parent.
  _exit(127);
}

}  // namespace

int WaitBuiltProgram(int pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Death by signal 11 gives 139.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

int StartBuiltProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& env) {
  return Spawn(program, args, env, -1);
}

ProgramResult RunBuiltProgram(const std::string& program, const std::vector<std::string>& args,
                              const std::vector<std::string>& env) {
  int fds[2];
  ProgramResult result;
  if (pipe(fds) != 0) return result;
  const int pid = Spawn(program, args, env, fds[1]);
  // While the parent holds this write end, the loop below never sees end of file.
  close(fds[1]);
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) result.output.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  result.exitCode = WaitBuiltProgram(pid);
  return result;
}
