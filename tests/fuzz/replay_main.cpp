// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// Replays the fuzz corpus and the regression inputs, every file in the
// folders given, either in process through the text path the fuzz target
// takes ("path"), or through the shipped library's exported entries
// ("entry LIBRARY"). A crash or a sanitizer finding fails the test.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
std::size_t SamplesSynthesized();

namespace
{

namespace fs = std::filesystem;

std::vector<std::string> Inputs(char** folders, int count)
{
    std::vector<fs::path> files;
    for (int i = 0; i < count; ++i) {
        for (const auto& entry : fs::directory_iterator(folders[i])) {
            if (entry.is_regular_file() && entry.path().extension() != ".md")
                files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> inputs;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return inputs;
}

int ThroughEntries(const char* library, const std::vector<std::string>& inputs)
{
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "cannot load %s: %s\n", library, dlerror());
        return 1;
    }
    auto* say = reinterpret_cast<void (*)(const char*)>(dlsym(handle, "GOIME_speechText"));
    auto* stop = reinterpret_cast<void (*)()>(dlsym(handle, "GOIME_stopSpeech"));
    if (!say || !stop)
        return 1;
    for (const std::string& input : inputs) {
        say(input.c_str()); // a C string: the bytes up to the first NUL
        // Let the worker take each one before the next replaces it.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    stop();
    dlclose(handle);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "path") == 0) {
        const std::vector<std::string> inputs = Inputs(argv + 2, argc - 2);
        for (const std::string& input : inputs)
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()),
                                   input.size());
        std::printf("%zu inputs through the text path, %zu samples made\n", inputs.size(),
                    SamplesSynthesized());
        // The corpus is what the board says: silence would mean no engine.
        return inputs.empty() || SamplesSynthesized() == 0 ? 1 : 0;
    }
    if (argc >= 4 && std::strcmp(argv[1], "entry") == 0) {
        const std::vector<std::string> inputs = Inputs(argv + 3, argc - 3);
        std::printf("%zu inputs through the exported entry\n", inputs.size());
        return inputs.empty() ? 1 : ThroughEntries(argv[2], inputs);
    }
    std::fprintf(stderr, "usage: %s path FOLDER... | entry LIBRARY FOLDER...\n", argv[0]);
    return 2;
}
