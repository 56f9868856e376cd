#pragma once
// Bytes as two hex digits and a blank each, for the messages of failed byte comparisons.

#include <cstdio>
#include <string>

inline std::string hex_bytes(const std::string& bytes)
{
    std::string out;
    char cell[4];
    for (const char c : bytes) {
        std::snprintf(cell, sizeof cell, "%02X ", static_cast<unsigned char>(c));
        out += cell;
    }
    return out;
}
