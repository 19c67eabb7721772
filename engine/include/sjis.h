#pragma once

namespace kuravel {

// The first byte of a Shift-JIS (CP932) double-byte character.
constexpr bool IsLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

}  // namespace kuravel
