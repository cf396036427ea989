#pragma once
// Keeps a value on cache lines of its own: 64 bytes before, 64 after.
namespace vyre::concurrent {

template <typename T>
struct false_sharing_protection {
    char before[64];
    T value;
    char after[64];
};

} // namespace vyre::concurrent
