#pragma once

#include <cstddef>

/// The position of the row of `rows` bound to operation `op` (each row has a member `op`), found while
/// compiling: an operation that no row names does not compile.
template <typename Row, std::size_t N, typename Op> consteval std::size_t rowOf(const Row (&rows)[N], Op op)
{
    for (std::size_t i = 0; i < N; ++i)
        if (rows[i].op == op)
            return i;
    throw "the operation has no row in its table";
}
