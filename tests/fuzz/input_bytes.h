#pragma once
// Reads the fuzzer's bytes front to back; past the end everything reads as zero.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kubrano::fuzz {

class InputBytes {
public:
    InputBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Empty() const { return pos_ >= size_; }

    std::uint8_t Byte() { return Empty() ? 0 : data_[pos_++]; }

    std::int32_t Int32() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value = value << 8 | Byte();
        std::int32_t out;
        std::memcpy(&out, &value, sizeof out);
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace kubrano::fuzz
