#pragma once

namespace Kelvo6 {

// Runs one compilation as the command line asks and returns the process exit code.
int runCompiler(int argc, char** argv);

} // namespace Kelvo6
