// The names a program may use without defining them: built-in functions, the C and C++
// functions the generated program declares, type words, window settings and events.
#pragma once

#include <string_view>

namespace Kelvo6 {

// print, alert and the C functions the generated program includes on first use.
bool isBuiltinFunction(std::string_view name);
// The drawing calls of a canvas's paint handler.
bool isDrawingCall(std::string_view name);
// int, string, value, button, ... and void.
bool isTypeWord(std::string_view name);
// A component type word (button, ..., menu, timer).
bool isComponentType(std::string_view name);
// The settings a component or the window may have.
bool isComponentSetting(std::string_view name);
bool isWindowSetting(std::string_view name);
// The settings that take a number.
bool isNumberSetting(std::string_view name);
// Events of controls, and of the window itself (by its name).
bool isControlEvent(std::string_view name);
bool isWindowEvent(std::string_view name);

// Calls `offer` with every name of a list, for "did you mean" hints.
template <class Offer> void offerNames(const char* const* names, Offer&& offer) {
    for (; *names; ++names)
        offer(*names);
}
extern const char* const BUILTIN_FUNCTIONS[];
extern const char* const TYPE_WORDS[];
extern const char* const COMPONENT_SETTINGS[];
extern const char* const WINDOW_SETTINGS[];
extern const char* const CONTROL_EVENTS[];
extern const char* const WINDOW_EVENTS[];

} // namespace Kelvo6
