// Where the parser tells how far behind its cursor the tokens are done with.
#pragma once

#include <cstddef>

namespace Kelvo6 {

// Told by the parser, between the items of the top level and of window, component, script and
// class bodies, that it never again reads a token before a place, so that the tokens behind
// can be checked and given back while it goes on.
class FinishedTokens {
public:
    virtual ~FinishedTokens() = default;
    // No token before `end` is read again. Returns the place from which the next report is
    // wanted: the reports come in steps, so that the parse pays for few calls.
    virtual std::size_t finishedBefore(std::size_t end) = 0;

protected:
    FinishedTokens() = default;
    FinishedTokens(const FinishedTokens&) = default;
    FinishedTokens& operator=(const FinishedTokens&) = default;
};

} // namespace Kelvo6
