#pragma once

#include <algorithm>
#include <vector>

struct VectorHelper
{
    // Whether the vector holds an element equal to value.
    template <typename T, typename U>
    static bool contains(const std::vector<T>& vector, const U& value)
    {
        return std::find(vector.begin(), vector.end(), value) != vector.end();
    }
};
