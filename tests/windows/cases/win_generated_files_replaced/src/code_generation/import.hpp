// Holds one line of plain text that is not valid C++.
an old import.hpp
