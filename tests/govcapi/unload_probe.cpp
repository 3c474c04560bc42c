// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// dlcloses the voice library in the middle of a long phrase, then ends as the
// board does. The test passes when this process exits with code 0 in time.

#include "test_support.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

int main()
{
    char folder[] = "/tmp/govcapi-unload-XXXXXX";
    if (!mkdtemp(folder))
        return 2;
    const std::string audio = std::string(folder) + "/audio.raw";
    testing::UseFileDevice(std::string(folder) + "/asound.conf", audio);

    testing::VoiceLibrary library(GOVCAPI_LIBRARY);
    if (!library.loaded())
        return 3;
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += testing::ToBig5(testing::Welcome);
    library.Say(text);

    // Minutes of audio: unloaded once the first samples reached the device.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (testing::FileSize(audio) == 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const long heard = testing::FileSize(audio);
    if (heard == 0)
        return 4;
    if (library.Unload() != 0)
        return 5;
    std::printf("unloaded after %.2f s of audio\n", heard / 44100.0);
    std::filesystem::remove_all(folder);
    return 0;
}
