// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// A program that stops speech from an exit handler it registered before its
// first call into the voice library, so the handler runs after the library's
// own teardown. The test passes when this exits with code 0 and, under
// AddressSanitizer or valgrind, nothing freed is read.

#include "test_support.h"

#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <thread>

namespace
{

void (*stopSpeech)() = nullptr;
void (*speechText)(const char*) = nullptr;
std::string folder;

void TidyUp()
{
    stopSpeech();
    speechText("\xa4\x51"); // 十
    stopSpeech();
    std::filesystem::remove_all(folder);
}

} // namespace

int main()
{
    char made[] = "/tmp/govcapi-exit-XXXXXX";
    if (!mkdtemp(made))
        return 2;
    folder = made;
    const std::string audio = folder + "/audio.raw";
    testing::UseFileDevice(folder + "/asound.conf", audio);
    std::atexit(TidyUp);

    void* library = dlopen(GOVCAPI_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return 3;
    stopSpeech = reinterpret_cast<void (*)()>(dlsym(library, "GOIME_stopSpeech"));
    speechText = reinterpret_cast<void (*)(const char*)>(dlsym(library, "GOIME_speechText"));
    if (!stopSpeech || !speechText)
        return 4;
    speechText(testing::ToBig5("十3").c_str());
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (testing::FileSize(audio) == 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return testing::FileSize(audio) > 0 ? 0 : 5;
}
