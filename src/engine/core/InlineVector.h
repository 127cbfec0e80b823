#pragma once
#include <cstddef>
#include <type_traits>
#include <vector>

namespace eng {

// A list of trivially copyable values (pointers) that keeps its first N on the stack and only
// goes to the heap past them: for the short snapshots the frame takes again and again (an
// object's components and children while hooks run), which must not allocate in steady play.
template <class T, std::size_t N>
class InlineVector {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    void push_back(const T& value) {
        if (size_ < N) {
            inline_[size_] = value;
        } else {
            if (heap_.empty()) heap_.assign(inline_, inline_ + N);
            heap_.push_back(value);
        }
        ++size_;
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T* begin() const { return size_ <= N ? inline_ : heap_.data(); }
    const T* end() const { return begin() + size_; }
    const T& operator[](std::size_t i) const { return begin()[i]; }

private:
    T inline_[N];
    std::vector<T> heap_;
    std::size_t size_ = 0;
};

}  // namespace eng
