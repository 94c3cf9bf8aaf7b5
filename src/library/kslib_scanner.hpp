#pragma once

#include "library/replacement_table.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace Kelvo6 {

// Reads the items of one library file's text: using lines, import lines and function
// definitions. Each reader tries one item at `pos`; on success it moves `pos` past the item.
// A failed using or import attempt leaves `pos` alone; a failed function definition moves it
// one character past the point where the definition broke off, so the caller can resume there.
//
// The readers search forward for delimiters ("anywhere after"), so a naive scan per attempt
// would be quadratic on text full of failed attempts. Each search site therefore remembers its
// last answer, and brace matching remembers which braces never balance; the work over a whole
// file stays linear as long as attempts move forward, which the file reader guarantees.
class KslibScanner {
public:
    explicit KslibScanner(const std::string& content);

    bool readUsing(std::size_t& pos, std::string& name, std::string& value);
    bool readImport(std::size_t& pos, std::string& path);
    bool readFunction(std::size_t& pos, FunctionEntry& entry);

    // The first position at or after `pos` that is not a blank (the C locale's isspace).
    std::size_t skipBlanks(std::size_t pos) const;

    // Removes blanks, tabs, carriage returns and line feeds at both ends.
    static std::string trim(const std::string& text);

private:
    // The next position at or after `from` holding one fixed character, with the last answer
    // kept: a later search that starts inside the range already known gets it at once.
    class ForwardSearch {
    public:
        explicit ForwardSearch(char wanted) : wanted(wanted) {}
        std::size_t next(const std::string& text, std::size_t from);

    private:
        char wanted;
        std::size_t knownFrom = std::string::npos;
        std::size_t knownFound = std::string::npos;
    };

    std::size_t wordEnd(std::size_t pos) const;
    std::size_t nameEnd(std::size_t pos) const;
    // Position of the "}" that balances the "{" at `open`, or npos when it never balances.
    std::size_t matchingBrace(std::size_t open);
    std::size_t countToBalance(std::size_t open) const;
    static std::vector<std::string> splitParameters(const std::string& list);

    const std::string& text;
    ForwardSearch usingOpenQuote{'"'};
    ForwardSearch usingCloseQuote{'"'};
    ForwardSearch usingSemicolon{';'};
    ForwardSearch importOpenQuote{'"'};
    ForwardSearch importCloseQuote{'"'};
    ForwardSearch paramOpen{'('};
    ForwardSearch paramClose{')'};
    ForwardSearch bodyOpen{'{'};
    // Once a "{" is found never to balance, every "{" after it that never balances either is
    // listed here (ascending), found in the same pass.
    std::size_t unbalancedScanFrom = std::string::npos;
    std::vector<std::size_t> unbalancedOpens;
};

} // namespace Kelvo6
