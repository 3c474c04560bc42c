// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "govcapi/voice_data_check.h"

#include "govcapi/sha256.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

namespace govcapi
{
namespace
{

#ifdef _WIN32
constexpr char Separator = '\\';
#else
constexpr char Separator = '/';
#endif

using Bytes = std::vector<unsigned char>;

// The file's bytes, read as espeak-ng reads them (fopen "rb"): a file another
// program holds without sharing is as unreadable here as there.
std::optional<Bytes> ReadWhole(const std::string& path)
{
    // The deleter closes the file on every way out, and it is not called when the open failed and
    // the pointer is null.
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file)
        return std::nullopt;
    Bytes bytes;
    std::vector<unsigned char> chunk(1 << 16);
    std::size_t got = 0;
    // The last read is usually short, so only the `got` bytes it delivered are appended, not the
    // whole chunk.
    while ((got = std::fread(chunk.data(), 1, chunk.size(), file.get())) > 0)
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + long(got));
    // A read of 0 bytes means the end or an error alike; without this test a file that failed
    // halfway would pass for a shorter one.
    if (std::ferror(file.get()))
        return std::nullopt;
    return bytes;
}

// Little-endian on every machine: the bytes 01 48 01 00 give 0x014801. It checks no bounds, so a
// caller first makes sure that at + 3 lies inside the data.
std::uint32_t Word(const Bytes& bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
           std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
}

// The manifest writes '/' in its paths; this turns them into the platform's own separator for
// opening, while messages keep the manifest's spelling.
std::string Native(const std::string& relative)
{
    std::string path = relative;
    for (char& c : path) {
        if (c == '/')
            c = Separator;
    }
    return path;
}

// The values espeak-ng 1.51 and 1.52 compile into their data and check or
// rely on when they load it.
constexpr std::uint32_t PhonemeDataVersion = 0x014801;
constexpr std::size_t PhonemeTablesAtMost = 150;
constexpr std::size_t PhonemeTableHeader = 4 + 32; // counts, then the name
constexpr std::size_t PhonemeEntry = 16;
constexpr std::uint32_t DictionaryHashes = 1024;
constexpr unsigned char RulesEnd = 0x07;

// Like the other checks here, returns an empty string when nothing is wrong. The size test comes
// first because both words read below need those 8 bytes.
std::string PhonemeDataProblem(const Bytes& data)
{
    if (data.size() < 8 || Word(data, 0) != PhonemeDataVersion)
        return "phondata is of another espeak-ng version or damaged";
    const std::uint32_t rate = Word(data, 4);
    if (rate < 8000 || rate > 96000)
        return "phondata names no sample rate";
    return {};
}

// The tables as espeak-ng walks them: each one's size follows from its
// count, and together they fill the file.
std::string PhonemeTablesProblem(const Bytes& tables)
{
    // The first byte is the number of tables, and the tables start after four bytes.
    if (tables.size() < 4 || tables[0] == 0 || tables[0] > PhonemeTablesAtMost)
        return "phontab is damaged";
    std::size_t at = 4;
    for (unsigned table = 0; table < tables[0]; ++table) {
        // Tested before the count byte is read. A count that leads past the end is caught here on
        // the next round, or by the final comparison after the last table.
        if (at + PhonemeTableHeader > tables.size())
            return "phontab is damaged";
        // The table's first byte counts its entries: a file of one table with 2 entries is 4 + 36
        // + 2 * 16 = 72 bytes long.
        at += PhonemeTableHeader + tables[at] * PhonemeEntry;
    }
    // Bytes left over are refused as well as bytes lacking.
    return at == tables.size() ? std::string() : "phontab is damaged";
}

// A dictionary starts with its hash count and the offset of its rules, and
// its rules end the file.
std::string DictionaryProblem(const std::string& name, const Bytes& dictionary)
{
    const std::size_t size = dictionary.size();
    // The size test must stay first: it keeps the two words in range and `size - 2` from wrapping.
    // The rules have to start behind the hash area and before the two closing bytes, so in a file
    // of 2000 bytes their offset may be 1032 to 1997.
    if (size < 8 + DictionaryHashes + 2 || Word(dictionary, 0) != DictionaryHashes ||
        Word(dictionary, 4) < 8 + DictionaryHashes || Word(dictionary, 4) >= size - 2 ||
        dictionary[size - 2] != RulesEnd || dictionary[size - 1] != 0)
        return name + " is damaged";
    return {};
}

// A file that must be there and must not be empty, with a closer check where its contents allow
// one.
struct Required {
    const char* name;
    // Null when being readable and not empty is all that is asked.
    std::string (*problem)(const Bytes&);
};

// Checked in this order, and the first problem found is the one reported. The lambda supplies the
// name DictionaryProblem needs, and captures nothing so that it fits the plain function pointer.
constexpr Required RequiredFiles[] = {
    {"phontab", PhonemeTablesProblem},
    {"phonindex", nullptr},
    {"phondata", PhonemeDataProblem},
    {"intonations", nullptr},
    {"cmn_dict", [](const Bytes& b) { return DictionaryProblem("cmn_dict", b); }},
};

std::string ShapeProblem(const std::string& folder)
{
    for (const Required& file : RequiredFiles) {
        const std::optional<Bytes> bytes = ReadWhole(folder + Separator + file.name);
        if (!bytes)
            return std::string(file.name) + " is missing or cannot be read";
        if (bytes->empty())
            return std::string(file.name) + " is empty";
        if (file.problem) {
            if (std::string problem = file.problem(*bytes); !problem.empty())
                return problem;
        }
    }
    // English, for the Latin words, where the data has it.
    if (const std::optional<Bytes> english = ReadWhole(folder + Separator + "en_dict"))
        return DictionaryProblem("en_dict", *english);
    // English is optional, so a folder without en_dict passes.
    return {};
}

// Stops at the first line that fails. Files in the folder that the manifest does not list go
// unnoticed.
std::string ManifestProblem(const std::string& folder, const Bytes& manifest)
{
    std::istringstream lines(std::string(manifest.begin(), manifest.end()));
    std::string line;
    int files = 0;
    while (std::getline(lines, line)) {
        if (line.empty())
            continue;
        std::istringstream fields(line);
        std::string hash;
        std::size_t size = 0;
        std::string path;
        // The path is the rest of the line, not one more word, so that it may contain spaces.
        if (!(fields >> hash >> size) || !std::getline(fields >> std::ws, path) || path.empty())
            return "the voice data's manifest is damaged";
        const std::optional<Bytes> bytes = ReadWhole(folder + Separator + Native(path));
        if (!bytes)
            return path + " is missing or cannot be read";
        // Comparing sizes first spares the hashing and gives a more telling message.
        if (bytes->size() != size)
            return path + " has " + std::to_string(bytes->size()) + " bytes, not " +
                   std::to_string(size);
        Sha256 digest;
        digest.Add(bytes->data(), bytes->size());
        // Compared as text, so the manifest's hash has to match the digest's letter case too.
        if (digest.HexDigest() != hash)
            return path + " is damaged";
        ++files;
    }
    // A manifest of blank lines alone has vouched for nothing, so it counts as a problem.
    return files > 0 ? std::string() : "the voice data's manifest is empty";
}

} // namespace

// The shape is checked even after the manifest has passed, since a manifest need not list every
// file that espeak-ng needs. Without a manifest the shape alone decides.
std::string VoiceDataProblem(const std::string& folder)
{
    if (const std::optional<Bytes> manifest = ReadWhole(folder + Separator + ManifestFileName)) {
        if (std::string problem = ManifestProblem(folder, *manifest); !problem.empty())
            return problem;
    }
    return ShapeProblem(folder);
}

} // namespace govcapi
