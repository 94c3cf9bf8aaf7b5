/*
 * Passes the command line to runCompiler and returns its exit code.
 */
#include "driver/compiler_driver.hpp"

int main(int argc, char** argv) {
    return Kelvo6::runCompiler(argc, argv);
}
