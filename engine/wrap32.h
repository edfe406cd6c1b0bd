// Two's complement 32-bit arithmetic and 16-bit narrowing, as the engine's formulas prescribe.
// Sums and products go through uint32_t so that an overflow wraps instead of being undefined.
#pragma once

#include <cstdint>

namespace kalvor::wrap {

constexpr int32_t Add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

constexpr int32_t Sub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

constexpr int32_t Mul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Keeps the low 16 bits, read as signed.
constexpr int16_t Low16(int32_t v) { return static_cast<int16_t>(v); }

}  // namespace kalvor::wrap
