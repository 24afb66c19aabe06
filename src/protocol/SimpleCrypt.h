#pragma once
// The body scrambler. Byte i of a body of length L is XOR-ed with c = low byte of L * LengthFactor,
// with byte i mod 4 of (private key XOR instant key), and with bits 8..15 of a state that starts
// at ScrambleSeed and is multiplied by ScrambleMultiplier after each byte. The state depends on
// the position alone, so its bytes are precomputed once and a body is scrambled a word at a
// time. Scrambling twice with the same keys gives the bytes back; a private key of 0 leaves the
// bytes as they are (the key exchange travels readable).
//
// These numbers are part of the protocol: the client and every server use the same ones.
#include <cstdint>
#include <span>

class SimpleCrypt {
public:
    static constexpr std::uint32_t ScrambleSeed = 0x6D2B;        // below 2^16
    static constexpr std::uint32_t ScrambleMultiplier = 0x9E37;  // below 2^16, odd: the state never dies out
    static constexpr std::uint8_t LengthFactor = 0xA7;
    // The check byte every sent header carries (never examined on receipt).
    static constexpr std::uint8_t CheckByte = 0xC5;

    // Scrambles `len` bytes of `dataBuffer` from `offset` in place. Nothing happens when the
    // private key is 0, len is 0 or less, or the range does not lie inside the buffer.
    static void Encrypt(std::uint32_t keyPrivate, std::uint32_t keyInstant,
                        std::span<std::uint8_t> dataBuffer, int len, int offset);
    // The same operation.
    static void Decrypt(std::uint32_t keyPrivate, std::uint32_t keyInstant,
                        std::span<std::uint8_t> dataBuffer, int len, int offset) {
        Encrypt(keyPrivate, keyInstant, dataBuffer, len, offset);
    }
    // Scrambles a whole body in place.
    static void Scramble(std::uint32_t keyPrivate, std::uint32_t keyInstant, std::span<std::uint8_t> body);

    // A uniformly random 32-bit instant key.
    static std::uint32_t GetRandomKey();

    // Bits 8..15 of the state at position i (for tests and tools).
    static std::uint8_t StateByte(std::size_t i);
};
