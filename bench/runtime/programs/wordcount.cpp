// Word count over a text of 50,000 words drawn from a vocabulary of 250 by the
// Park-Miller generator (seed 42): each word is counted through a hash map lookup.
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

int main() {
    long long seed = 42;
    std::vector<std::string> words;
    for (int i = 0; i < 50000; i++) {
        seed = seed * 48271 % 2147483647;
        words.push_back("w" + std::to_string(seed % 250));
    }
    std::unordered_map<std::string, long long> freq;
    for (const std::string& w : words) {
        auto found = freq.find(w);
        if (found != freq.end()) found->second += 1;
        else freq.emplace(w, 1);
    }
    long long most = 0, mostCount = 0;
    for (const auto& entry : freq) {
        if (entry.second > most) {
            most = entry.second;
            mostCount = 0;
        }
        if (entry.second == most) mostCount++;
    }
    std::printf("%zu %lld %lld %lld %lld\n", freq.size(), most, mostCount, freq["w0"], freq["w249"]);
    return 0;
}
