// Bounds-checked little-endian reads over a metafile's bytes. Every read outside the
// span yields 0, so record handlers never touch memory past the data they were given.
#pragma once

#include <cstdint>
#include <cstring>

namespace img::meta {

// A view that does not own its bytes: whoever creates one, or a sub-view of it, must keep the
// buffer alive.
class Bytes {
public:
    Bytes() = default;
    Bytes(const unsigned char* data, int64_t size) : p_(data), n_(data ? size : 0) {}

    int64_t size() const { return n_; }
    const unsigned char* data() const { return p_; }
    bool has(int64_t offset, int64_t length) const
    {
        // Compares with n_ - offset instead of adding offset and length, a sum that could
        // overflow.
        return offset >= 0 && length >= 0 && offset <= n_ && length <= n_ - offset;
    }
    Bytes sub(int64_t offset, int64_t length) const
    {
        if (offset < 0 || offset > n_)
            return {};
        // A negative length means the rest, and one too long is cut: sub(6, 100) of 10 bytes gives
        // 4.
        if (length < 0 || length > n_ - offset)
            length = n_ - offset;
        return Bytes(p_ + offset, length);
    }

    uint8_t u8(int64_t o) const { return has(o, 1) ? p_[o] : 0; }
    uint16_t u16(int64_t o) const
    {
        return has(o, 2) ? uint16_t(p_[o] | (p_[o + 1] << 8)) : 0;
    }
    int16_t s16(int64_t o) const { return int16_t(u16(o)); }
    uint32_t u32(int64_t o) const
    {
        // Each byte is widened first, since shifting a promoted int left by 24 could reach its
        // sign bit.
        return has(o, 4) ? uint32_t(p_[o]) | (uint32_t(p_[o + 1]) << 8) | (uint32_t(p_[o + 2]) << 16)
                               | (uint32_t(p_[o + 3]) << 24)
                         : 0;
    }
    int32_t s32(int64_t o) const { return int32_t(u32(o)); }
    float f32(int64_t o) const
    {
        uint32_t bits = u32(o);
        float f;
        // Copying the bits avoids the undefined behaviour of reading an integer through a float
        // pointer.
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

private:
    const unsigned char* p_ = nullptr;
    int64_t n_ = 0;
};

} // namespace img::meta
