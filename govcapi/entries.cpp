// The two entries the board calls, from its GUI thread. They only hand the
// text to the speaker's worker and return; nothing may throw across them.

#include "govcapi/alsa_output.h"
#include "govcapi/big5_text.h"
#include "govcapi/speaker.h"

#include <atomic>
#include <cstring>

namespace
{

constexpr std::chrono::milliseconds EngineHoldBack(200);
constexpr std::chrono::milliseconds KeepDeviceOpen(3000);

// Set once the speaker is destroyed at exit. A program may still call an
// entry after that, from an exit handler registered before its first call;
// a constant-initialized flag outlives every destructor.
std::atomic<bool> speakerGone{false};

struct Voice {
    govcapi::Speaker speaker{govcapi::MakeAlsaOutput(), EngineHoldBack, KeepDeviceOpen};
    Voice() = default;
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;
    ~Voice() { speakerGone.store(true); }
};

govcapi::Speaker* TheSpeaker()
{
    if (speakerGone.load())
        return nullptr;
    // Made on the first call, so loading the library costs the board nothing;
    // destroyed when the library is finalized. The board's first call comes
    // while it builds its window; its first frame is out well within the
    // engine's hold-back, and the welcome is heard a moment later.
    static Voice voice;
    return &voice.speaker;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void GOIME_stopSpeech(void)
{
    try {
        if (govcapi::Speaker* speaker = TheSpeaker())
            speaker->Stop();
    } catch (...) {
    }
}

extern "C" __attribute__((visibility("default"))) void GOIME_speechText(const char* big5Text)
{
    if (!big5Text || !*big5Text)
        return;
    try {
        if (govcapi::Speaker* speaker = TheSpeaker())
            speaker->Say(std::string(big5Text, strnlen(big5Text, govcapi::MaxBig5Bytes)));
    } catch (...) {
    }
}
