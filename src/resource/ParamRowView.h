#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

// The bytes of one parameter row inside its table image: from the row's
// offset to the image's end. Rows have no stored length, so every field is
// read through this view: a field that does not lie wholly inside it reads as
// the fallback, never past the image.
struct CParamRowView
{
    const uint8_t* data = nullptr;
    uint32_t size = 0;

    bool IsValid() const { return data != nullptr; }
    explicit operator bool() const { return data != nullptr; }

    // Little-endian T at offset, or fallback when the field leaves the view.
    template <typename T>
    T Read(uint32_t offset, T fallback = T{}) const
    {
        static_assert(std::is_arithmetic_v<T>);
        if (data == nullptr || offset > size || size - offset < sizeof(T))
            return fallback;
        if constexpr (std::is_floating_point_v<T>) {
            static_assert(sizeof(T) == 4);
            uint32_t bits = ReadBits<uint32_t>(offset);
            T value;
            std::memcpy(&value, &bits, sizeof(value));
            return value;
        } else {
            using U = std::make_unsigned_t<T>;
            return static_cast<T>(ReadBits<U>(offset));
        }
    }

    // The part from offset, at most length bytes; empty when offset is past
    // the end.
    CParamRowView Sub(uint32_t offset, uint32_t length) const
    {
        if (data == nullptr || offset > size)
            return {};
        const uint32_t rest = size - offset;
        return {data + offset, rest < length ? rest : length};
    }

    uint8_t U8(uint32_t offset) const { return Read<uint8_t>(offset); }
    int8_t S8(uint32_t offset) const { return Read<int8_t>(offset); }
    uint16_t U16(uint32_t offset) const { return Read<uint16_t>(offset); }
    int16_t S16(uint32_t offset) const { return Read<int16_t>(offset); }
    int32_t S32(uint32_t offset) const { return Read<int32_t>(offset); }
    uint32_t U32(uint32_t offset) const { return Read<uint32_t>(offset); }
    float F32(uint32_t offset) const { return Read<float>(offset); }

private:
    template <typename U>
    U ReadBits(uint32_t offset) const
    {
        U value = 0;
        for (uint32_t i = 0; i < sizeof(U); ++i)
            value = static_cast<U>(value | (static_cast<U>(data[offset + i]) << (8 * i)));
        return value;
    }
};
