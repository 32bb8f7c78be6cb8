#pragma once

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace Engine {

// The last `capacity` entries of a stream, oldest first: once full, each new
// entry takes the place of the oldest. Its storage grows (doubling) only
// until it holds `capacity` entries and is then reused for good, so a long
// run that keeps recording allocates nothing more, and a history that never
// fills takes no more than it holds. Clear keeps the storage.
template <class T>
class BoundedHistory {
public:
    // `capacity` is at least 1 (std::invalid_argument).
    explicit BoundedHistory(std::size_t capacity) : _capacity(capacity) {
        if (capacity == 0) throw std::invalid_argument("a bounded history keeps at least one entry");
    }

    void push_back(const T& entry) {
        if (_entries.size() < _capacity) {
            _entries.push_back(entry);
            return;
        }
        _entries[_oldest] = entry;
        _oldest = (_oldest + 1) % _capacity;
    }
    void clear() {
        _entries.clear();
        _oldest = 0;
    }

    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    std::size_t capacity() const { return _capacity; }
    // 0 is the oldest kept.
    const T& operator[](std::size_t index) const { return _entries[(_oldest + index) % _entries.size()]; }
    const T& at(std::size_t index) const {
        if (index >= size()) throw std::out_of_range("bounded history index out of range");
        return (*this)[index];
    }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[size() - 1]; }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const_iterator(const BoundedHistory* history, std::size_t index) : _history(history), _index(index) {}
        reference operator*() const { return (*_history)[_index]; }
        pointer operator->() const { return &(*_history)[_index]; }
        const_iterator& operator++() {
            ++_index;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++_index;
            return before;
        }
        bool operator==(const const_iterator& other) const { return _index == other._index; }

    private:
        const BoundedHistory* _history = nullptr;
        std::size_t _index = 0;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

private:
    std::size_t _capacity;
    std::vector<T> _entries;
    // Where the oldest entry is once the storage is full; 0 before.
    std::size_t _oldest = 0;
};

}  // namespace Engine
