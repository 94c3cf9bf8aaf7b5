/*
 * Picks using lines, import lines and function definitions out of a library's text by plain
 * character search, with no token list in between. A reader finds its delimiters from left to
 * right, each search starting after the previous hit, and cuts its results out of the text between
 * them. The delimiter searches and the brace matcher keep their answers in the scanner between
 * calls, so those answers hold only while the text stays unchanged.
 */
#include "library/kslib_scanner.hpp"

#include <algorithm>

namespace Kelvo6 {

namespace {

constexpr std::size_t NONE = std::string::npos;

// Character classes of the file format, on bytes, independent of the locale.
bool isLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool isWordChar(unsigned char c) {
    return isLetter(c) || c == '_';
}
bool isNameChar(unsigned char c) {
    return isWordChar(c) || isDigit(c);
}
// The standard blank test of the C locale.
bool isBlank(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
// Narrower than isBlank: a vertical tab or form feed is skipped between words but survives
// trimming.
bool isTrimmed(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isReturnTypeWord(const std::string& word) {
    return word == "value" || word == "int" || word == "string" || word == "bool";
}

// Needs `pos` within the text, since compare throws beyond its end; the readers test that first. A
// text that ends in the middle of the word does not match.
bool startsWithAt(const std::string& text, std::size_t pos, const char* word) {
    return text.compare(pos, std::char_traits<char>::length(word), word) == 0;
}

} // namespace

// The kept answer covers the range from knownFrom to knownFound: after a search from 10 that found
// 25, a call from 18 gets 25 at once, while one from 26 or from 9 searches again. A kept NONE
// answers every later start. The text is not part of what is remembered, so one object must serve
// one text.
std::size_t KslibScanner::ForwardSearch::next(const std::string& text, std::size_t from) {
    bool known =
        knownFrom != NONE && from >= knownFrom && (knownFound == NONE || from <= knownFound);
    if (!known) {
        knownFrom = from;
        knownFound = from < text.size() ? text.find(wanted, from) : NONE;
    }
    return knownFound;
}

// Keeps a reference, not a copy: the string must outlive the scanner.
KslibScanner::KslibScanner(const std::string& content) : text(content) {}

std::string KslibScanner::trim(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isTrimmed(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && isTrimmed(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// Stops at a digit, unlike nameEnd. Both return `pos` itself when nothing matches, which
// readFunction takes as "no word here".
std::size_t KslibScanner::wordEnd(std::size_t pos) const {
    while (pos < text.size() && isWordChar(static_cast<unsigned char>(text[pos])))
        ++pos;
    return pos;
}

std::size_t KslibScanner::nameEnd(std::size_t pos) const {
    while (pos < text.size() && isNameChar(static_cast<unsigned char>(text[pos])))
        ++pos;
    return pos;
}

std::size_t KslibScanner::skipBlanks(std::size_t pos) const {
    while (pos < text.size() && isBlank(static_cast<unsigned char>(text[pos])))
        ++pos;
    return pos;
}

bool KslibScanner::readUsing(std::size_t& pos, std::string& name, std::string& value) {
    if (pos >= text.size() || !startsWithAt(text, pos, "using")) return false;
    std::size_t nameStart = skipBlanks(pos + 5);
    std::size_t nameStop = nameEnd(nameStart);
    if (nameStop == nameStart) return false;
    std::size_t openQuote = usingOpenQuote.next(text, nameStop);
    if (openQuote == NONE) return false;
    std::size_t closeQuote = usingCloseQuote.next(text, openQuote + 1);
    if (closeQuote == NONE) return false;
    name = text.substr(nameStart, nameStop - nameStart);
    value = text.substr(openQuote + 1, closeQuote - openQuote - 1);
    std::size_t semicolon = usingSemicolon.next(text, closeQuote + 1);
    // Without a later semicolon the item ends at its closing quote. For `using A "x";` at 0 the
    // quotes are at 8 and 10 and the semicolon at 11, so `pos` becomes 12.
    pos = semicolon == NONE ? closeQuote + 1 : semicolon + 1;
    return true;
}

bool KslibScanner::readImport(std::size_t& pos, std::string& path) {
    if (pos >= text.size() || !startsWithAt(text, pos, "import")) return false;
    std::size_t openQuote = importOpenQuote.next(text, pos + 6);
    if (openQuote == NONE) return false;
    std::size_t closeQuote = importCloseQuote.next(text, openQuote + 1);
    if (closeQuote == NONE) return false;
    path = text.substr(openQuote + 1, closeQuote - openQuote - 1);
    pos = closeQuote + 1;
    return true;
}

bool KslibScanner::readFunction(std::size_t& pos, FunctionEntry& entry) {
    std::size_t typeStop = wordEnd(pos);
    if (typeStop == pos) {
        // Even a failed attempt must advance, or a caller that retries at `pos` would never get
        // on.
        pos = pos + 1;
        return false;
    }
    std::string returnType = text.substr(pos, typeStop - pos);
    if (!isReturnTypeWord(returnType)) {
        // Skips the whole word, so that the end of "myint" is not tried as the type "int".
        pos = typeStop;
        return false;
    }
    std::size_t nameStart = skipBlanks(typeStop);
    std::size_t nameStop = nameEnd(nameStart);
    if (nameStop == nameStart) {
        pos = typeStop;
        return false;
    }
    std::size_t open = paramOpen.next(text, nameStop);
    if (open == NONE) {
        pos = nameStop;
        return false;
    }
    std::size_t close = paramClose.next(text, open + 1);
    if (close == NONE) {
        // Resumes just inside the parenthesis, not at the end of the text, so a definition further
        // on can still be found.
        pos = open + 1;
        return false;
    }
    std::size_t bodyStart = bodyOpen.next(text, close + 1);
    if (bodyStart == NONE) {
        pos = close + 1;
        return false;
    }
    std::size_t bodyEnd = matchingBrace(bodyStart);
    if (bodyEnd == NONE) {
        pos = bodyStart + 1;
        return false;
    }

    // The entry is filled only once every delimiter is found; a failed attempt leaves it
    // untouched.
    entry.name = text.substr(nameStart, nameStop - nameStart);
    entry.returnType = std::move(returnType);
    entry.paramNames = splitParameters(text.substr(open + 1, close - open - 1));
    entry.paramTypes.assign(entry.paramNames.size(), "value");
    entry.code = trim(text.substr(bodyStart + 1, bodyEnd - bodyStart - 1));
    pos = bodyEnd + 1;
    return true;
}

// Empty pieces are dropped: "a, ,b" gives a and b, and an empty list gives no names.
std::vector<std::string> KslibScanner::splitParameters(const std::string& list) {
    std::vector<std::string> names;
    std::string trimmed = trim(list);
    std::size_t start = 0;
    while (start <= trimmed.size()) {
        std::size_t comma = trimmed.find(',', start);
        std::size_t stop = comma == NONE ? trimmed.size() : comma;
        std::string piece = trim(trimmed.substr(start, stop - start));
        if (!piece.empty()) names.push_back(std::move(piece));
        if (comma == NONE) break;
        start = comma + 1;
    }
    return names;
}

// `open` must be at a "{", so that depth is at least 1 before the first "}" lowers it; the
// unsigned count would wrap otherwise.
std::size_t KslibScanner::countToBalance(std::size_t open) const {
    std::size_t depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '{') {
            ++depth;
        } else if (text[i] == '}') {
            if (--depth == 0) return i;
        }
    }
    return NONE;
}

std::size_t KslibScanner::matchingBrace(std::size_t open) {
    if (unbalancedScanFrom != NONE && open >= unbalancedScanFrom) {
        // Everything from here on was seen in the pass that found the unbalanced braces.
        if (std::binary_search(unbalancedOpens.begin(), unbalancedOpens.end(), open)) return NONE;
        // Not listed, so this brace is known to balance and the count stops at its partner.
        return countToBalance(open);
    }
    std::size_t close = countToBalance(open);
    if (close != NONE) return close;
    // This brace never balances. One pass with a stack finds every later brace that never
    // balances either, so later attempts inside this text do not count to the end again.
    unbalancedScanFrom = open;
    unbalancedOpens.clear();
    // Braces left on the stack never close. In "{ a { b } {" the one at 4 is popped by the "}" at
    // 8, which leaves 0 and 10. Positions are pushed in ascending order, as the binary search
    // needs.
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '{')
            unbalancedOpens.push_back(i);
        else if (text[i] == '}' && !unbalancedOpens.empty())
            unbalancedOpens.pop_back();
    }
    return NONE;
}

} // namespace Kelvo6
