// Holds plain text in place of code and defines no main function.
an old main.cpp
