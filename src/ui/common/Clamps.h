#pragma once
// Counters with a ceiling or a floor. Each routine stores the clamped result
// and returns 1 when the stored value changed, else 0. The result is worked
// out in 64 bits, so no sum or difference ever wraps before it is compared.

#include <cstdint>


int ClampedAdd(int& value, int amount, int ceiling);
int ClampedAddByte(std::uint8_t& value, std::uint8_t amount, std::uint8_t ceiling);
int ClampedAddShort(std::uint16_t& value, std::uint16_t amount, std::uint16_t ceiling);
int ClampedAddUnsigned(std::uint32_t& value, std::uint32_t amount, std::uint32_t ceiling);

int ClampedSub(int& value, int amount, int floor);
int ClampedSubByte(std::uint8_t& value, std::uint8_t amount, std::uint8_t floor);
int ClampedSubShort(std::uint16_t& value, std::uint16_t amount, std::uint16_t floor);
int ClampedSubUnsigned(std::uint32_t& value, std::uint32_t amount, std::uint32_t floor);

