#pragma once
// The wait status of a child process, once it has ended.

#include <sys/types.h>
#include <sys/wait.h>

namespace childproc {

inline int WaitFor(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

}  // namespace childproc
