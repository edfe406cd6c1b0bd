// Registry string data as the platform hands it over: UTF-16 units, low byte first.
#pragma once

#include <string_view>
#include <vector>

namespace kalvor {

inline std::vector<unsigned char> Bytes(std::u16string_view text) {
    std::vector<unsigned char> bytes;
    for (const char16_t c : text) {
        bytes.push_back(static_cast<unsigned char>(c & 0xFF));
        bytes.push_back(static_cast<unsigned char>(c >> 8));
    }
    return bytes;
}

}  // namespace kalvor
