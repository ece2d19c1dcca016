#pragma once
// Keys of what a drawing reads, as runs of 32-bit words compared whole: equal keys, equal
// drawings.
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace ZEL {

// The value's bytes, as they are: floats compare by their bits.
template <class T>
void AddKeyWords(std::vector<uint32_t>& key, const T& value) {
    static_assert(sizeof(T) % sizeof(uint32_t) == 0 && std::is_trivially_copyable_v<T>);
    const size_t start = key.size();
    key.resize(start + sizeof(T) / sizeof(uint32_t));
    std::memcpy(key.data() + start, &value, sizeof(T));
}

inline void AddKeyPointer(std::vector<uint32_t>& key, const void* pointer) {
    AddKeyWords(key, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer)));
}

} // namespace ZEL
