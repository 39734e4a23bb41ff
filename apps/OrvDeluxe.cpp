#include "program/ProgramEntry.h"

// The command line is not read.
int main() { return RunProgram(); }
