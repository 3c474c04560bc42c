// The two entries the board calls, from its GUI thread. They only hand the
// text to the speaker's worker and return; nothing may throw across them.

#include "govcapi/alsa_output.h"
#include "govcapi/big5_text.h"
#include "govcapi/speaker.h"

#include <cstring>

namespace
{

constexpr std::chrono::milliseconds EngineHoldBack(200);

govcapi::Speaker& TheSpeaker()
{
    // Made on the first call, so loading the library costs the board nothing;
    // destroyed when the library is finalized. The board's first call comes
    // while it builds its window; its first frame is out well within the
    // engine's hold-back, and the welcome is heard a moment later.
    static govcapi::Speaker speaker(govcapi::MakeAlsaOutput(), EngineHoldBack);
    return speaker;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void GOIME_stopSpeech(void)
{
    try {
        TheSpeaker().Stop();
    } catch (...) {
    }
}

extern "C" __attribute__((visibility("default"))) void GOIME_speechText(const char* big5Text)
{
    if (!big5Text || !*big5Text)
        return;
    try {
        TheSpeaker().Say(std::string(big5Text, strnlen(big5Text, govcapi::MaxBig5Bytes)));
    } catch (...) {
    }
}
