// Any bytes as the head of a WAV or Ogg file: the header readers refuse with a reason or give
// facts a player can use (channels, a rate, a finite length), and the size check that guards
// the mixer holds every such file to its limits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/audio/AudioClip.h"

using namespace engine;
using fuzzsupport::Fail;

namespace {

void Check(const char* kind, std::optional<SoundFileInfo> info, const std::string& error, std::size_t size) {
    if (!info) {
        if (error.empty()) Fail(std::string(kind) + ": refused without a reason");
        return;
    }
    if (info->channels <= 0 || info->frequency <= 0) Fail(std::string(kind) + ": accepted without channels or rate");
    if (!std::isfinite(info->length) || info->length < 0) Fail(std::string(kind) + ": length not a finite time");
    // A WAV's length comes from its data, which the file holds.
    if (kind[0] == 'w' && info->length * info->frequency > double(size)) Fail("wav: longer than its bytes allow");
    const std::string problem = SoundFileProblem(*info);
    const bool within = info->channels <= kMaxSoundChannels && info->frequency <= kMaxSoundRate &&
                        info->length <= kMaxSoundSeconds;
    if (problem.empty() != within) Fail(std::string(kind) + ": the size check disagrees with the limits");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(fuzzsupport::Text(data, size));
    {
        std::istringstream in(bytes);
        std::string error;
        std::optional<SoundFileInfo> info = ReadWavInfo(in, error);
        Check("wav", info, error, size);
    }
    {
        std::istringstream in(bytes);
        std::string error;
        std::optional<SoundFileInfo> info = ReadOggInfo(in, error);
        Check("ogg", info, error, size);
    }
    return 0;
}
