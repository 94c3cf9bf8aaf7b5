// Console driver of the end-to-end suite: runs the Kelvo program's script function test()
// in place of the window program, so the program's output can be compared without a person
// clicking. An exception that escapes test() is printed and fails the run.
#include "import.hpp"

#include <iostream>

HINSTANCE hInst;

int main() {
    try {
        test();
    } catch (...) {
        std::cout << "uncaught exception: " << Value::fromCaught().toString() << std::endl;
        return 3;
    }
    return 0;
}
