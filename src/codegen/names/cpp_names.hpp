// The C++ names of the names of a program. A name is written into the generated C++ as it is,
// unless it would collide there with a keyword, a macro or object of the system headers, a
// name of the runtime or of the generated code, or (in a window program) a name that the
// window procedure or the window's globals declare: such a name is written with the prefix
// "kv_" in front, everywhere it appears. Names of the source that begin with the prefix are
// refused (see reserved_names.hpp), so a prefixed name never meets a name of the source.
#pragma once

#include <string>
#include <string_view>

#include "ast/ast.hpp"
#include "support/name_set.hpp"
#include "support/text_buffer.hpp"

namespace Kelvo6 {

constexpr std::string_view RENAMED_PREFIX = "kv_";

// Whether the name collides with a name of C++, the system headers, the runtime or the
// generated code in every program.
bool collidesInGeneratedCpp(std::string_view name);

// The C++ text of one name: the name, with the prefix in front when `renamed`.
struct CppName {
    std::string_view name;
    bool renamed;

    std::string text() const;
};

inline TextBuffer& operator<<(TextBuffer& out, const CppName& cpp) {
    if (cpp.renamed) out << RENAMED_PREFIX;
    return out << cpp.name;
}

inline std::string operator+(const std::string& left, const CppName& cpp) {
    return left + cpp.text();
}

// The names that collide in one program: those of every program, and for a window program
// the names its window procedure declares and the handle variable of each component.
class CppNames {
public:
    // Forgets the window: only the names of every program collide.
    void clear();
    // Enters the names that the window program of `kelvo` declares.
    void enterWindow(const Kelvo& kelvo);
    bool collides(std::string_view name) const;
    CppName of(std::string_view name) const { return CppName{name, collides(name)}; }

private:
    bool windowProgram = false;
    // The window's components, whose handles are h_, hMenu_ and hBmp_ followed by the name.
    NameSet components;
};

} // namespace Kelvo6
