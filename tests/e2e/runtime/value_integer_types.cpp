// The runtime Value takes the integer results of C and Win32 calls as they come: clock_t is a
// long, DWORD an unsigned long, size_t an unsigned long long, and none of them is a better
// match for int, long long, double or bool than the others, so each has its own constructor.
#include "import.hpp"

#include <ctime>

static void show(const Value& v) {
    std::cout << v.typeName() << " " << v.toString() << std::endl;
}

int main() {
    Value ticks = GetTickCount();
    std::cout << ticks.typeName() << " " << (ticks.intValue() > 0) << std::endl; // expect: int 1
    Value started = clock();
    std::cout << started.typeName() << " " << (started.intValue() >= 0) << std::endl; // expect: int 1
    Value pid = GetCurrentProcessId();
    std::cout << (pid == (long long)GetCurrentProcessId()) << std::endl; // expect: 1
    show(Value(-5L));                                // expect: int -5
    show(Value(7u));                                 // expect: int 7
    show(Value(4294967295ul));                       // expect: int 4294967295
    show(Value(std::string("four").size()));         // expect: int 4
    show(Value((DWORD)0xFFFFFFFF));                  // expect: int 4294967295
    show(Value(9223372036854775807ull));             // expect: int 9223372036854775807
    show(Value(18446744073709551615ull));            // expect: double 18446744073709551616.000000
    Value n = 10;
    show(n - 3u);                                    // expect: int 7
    show(20ul - n);                                  // expect: int 10
    show((size_t)2 * n);                             // expect: int 20
    std::cout << (3L < n) << (n == 10u) << (10ull == n) << std::endl; // expect: 111
    return 0;
}
