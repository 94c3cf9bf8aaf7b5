// The fixed include lines of every generated import.hpp, precompiled by the build into the
// include folder. The native build step names this file with -include when the generated header
// starts with exactly these lines; a precompiled form that g++ cannot use falls back to this text.
#include <windows.h>
#include <string>
#include <vector>
#include <map>
#include <sstream>
#include <memory>
#include <commctrl.h>
