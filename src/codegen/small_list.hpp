// A list that keeps its first few elements inside itself: the translation walks short chains
// of nodes all the time, and a heap block for each would cost more than the walk.
#pragma once

#include <cstddef>
#include <vector>

namespace Kelvo6 {

template <typename T, std::size_t InPlace = 8> class SmallList {
public:
    void push_back(const T& value) {
        if (size_ < InPlace) {
            inPlace_[size_] = value;
        } else {
            if (size_ == InPlace) spilled_.assign(inPlace_, inPlace_ + InPlace);
            spilled_.push_back(value);
        }
        ++size_;
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return size_ > InPlace ? spilled_[i] : inPlace_[i]; }
    const T& operator[](std::size_t i) const {
        return size_ > InPlace ? spilled_[i] : inPlace_[i];
    }

private:
    T inPlace_[InPlace] = {};
    std::vector<T> spilled_;
    std::size_t size_ = 0;
};

} // namespace Kelvo6
