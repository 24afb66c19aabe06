#pragma once
// Type tests shared by the writer and the reader.
#include <type_traits>
#include <vector>

template <class T>
struct IsXBinaryList : std::false_type {};
template <class T>
struct IsXBinaryList<std::vector<T>> : std::true_type {};
