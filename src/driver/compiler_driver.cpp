#include "driver/compiler_driver.hpp"

namespace Kelvo6 {

int runCompiler(int, char**) { return 0; }

} // namespace Kelvo6
