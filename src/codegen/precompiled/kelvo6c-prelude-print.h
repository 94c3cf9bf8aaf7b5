// The fixed include lines of every generated import.hpp and the line that a program calling
// print adds, precompiled by the build into the include folder (see kelvo6c-prelude.h).
#include <windows.h>
#include <string>
#include <vector>
#include <map>
#include <sstream>
#include <memory>
#include <commctrl.h>
#include <iostream>
