// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace govcapi
{

// SHA-256 over bytes handed in pieces: what the voice data's manifest
// records for each file.
class Sha256
{
public:
    Sha256();
    void Add(const unsigned char* bytes, std::size_t count);
    // The digest in lower-case hex; the object is spent afterwards.
    std::string HexDigest();

private:
    void Block(const unsigned char* block);

    std::array<std::uint32_t, 8> state_;
    std::array<unsigned char, 64> pending_{};
    std::size_t pendingCount_ = 0;
    std::uint64_t total_ = 0;
};

} // namespace govcapi
