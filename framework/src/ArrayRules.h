// The rules the framework's arrays share: int indexes that are checked, at most INT_MAX
// elements, and values that may be elements of the array itself. CStringArray and CObArray
// keep their elements in a std::vector and do their work through these functions; `name`
// is the class's name for the messages of the exceptions they throw.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fw {

// Throws std::out_of_range unless 0 <= index < size.
inline void CheckIndex(int index, std::size_t size, const char* name)
{
    if (index < 0 || static_cast<std::size_t>(index) >= size)
        throw std::out_of_range(std::string(name) + " index out of range");
}

// Throws std::length_error when `count` more elements after the first `size` would take the
// array past the INT_MAX elements an int index can reach.
inline void CheckGrowth(std::int64_t size, std::int64_t count, const char* name)
{
    if (size + count > INT_MAX) throw std::length_error(std::string(name) + " would exceed INT_MAX elements");
}

template <class T>
T& CheckedAt(std::vector<T>& items, int index, const char* name)
{
    CheckIndex(index, items.size(), name);
    return items[static_cast<std::size_t>(index)];
}

template <class T>
const T& CheckedAt(const std::vector<T>& items, int index, const char* name)
{
    CheckIndex(index, items.size(), name);
    return items[static_cast<std::size_t>(index)];
}

// New elements are value-initialised (empty strings, null pointers).
template <class T>
void SetSize(std::vector<T>& items, int newSize, const char* name)
{
    if (newSize < 0) throw std::out_of_range(std::string(name) + " size is negative");
    items.resize(static_cast<std::size_t>(newSize));
}

template <class T>
void SetAtGrow(std::vector<T>& items, int index, const T& value, const char* name)
{
    if (index < 0) throw std::out_of_range(std::string(name) + " index is negative");
    CheckGrowth(index, 1, name);
    T keep(value);  // value may be an element, which growing the array would move
    if (static_cast<std::size_t>(index) >= items.size()) items.resize(static_cast<std::size_t>(index) + 1);
    items[static_cast<std::size_t>(index)] = std::move(keep);
}

// Returns the new element's index.
template <class T>
int Add(std::vector<T>& items, const T& value, const char* name)
{
    CheckGrowth(static_cast<std::int64_t>(items.size()), 1, name);
    items.push_back(value);
    return static_cast<int>(items.size()) - 1;
}

template <class T>
void InsertAt(std::vector<T>& items, int index, const T& value, int count, const char* name)
{
    if (index < 0 || count < 0) throw std::out_of_range(std::string(name) + " insertion out of range");
    CheckGrowth(std::max<std::int64_t>(index, static_cast<std::int64_t>(items.size())), count, name);
    T keep(value);  // value may be an element, which growing the array would move
    if (static_cast<std::size_t>(index) > items.size()) items.resize(static_cast<std::size_t>(index));
    items.insert(items.begin() + index, static_cast<std::size_t>(count), keep);
}

template <class T>
void RemoveAt(std::vector<T>& items, int index, int count, const char* name)
{
    if (count < 0 || index < 0 || std::int64_t{index} + count > static_cast<std::int64_t>(items.size()))
        throw std::out_of_range(std::string(name) + " removal out of range");
    items.erase(items.begin() + index, items.begin() + index + count);
}

// Appends `other`'s elements (which may be `items` itself); returns the index of the first.
template <class T>
int Append(std::vector<T>& items, const std::vector<T>& other, const char* name)
{
    int first = static_cast<int>(items.size());
    CheckGrowth(first, static_cast<std::int64_t>(other.size()), name);
    std::vector<T> copy(other);  // inserting a vector's own elements into it is not allowed
    items.insert(items.end(), std::make_move_iterator(copy.begin()), std::make_move_iterator(copy.end()));
    return first;
}

}  // namespace fw
