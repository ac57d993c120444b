/*
 * Runs each audio test against process-wide engine state that is swapped in before the test and
 * put back after it. SetUp resets the engine, redirects the asset root and gives the audio system
 * a RecordingBackend, keeping a plain pointer to it. A test then writes sound files with the Put
 * writers and WriteFile, drives sources through Frame, and compares the backend's calls as text.
 * TearDown resets the engine while the backend is still installed, and only then removes it and
 * restores the root.
 */
#pragma once
// A fresh world, an assets folder of the test's own, and a backend that writes down every
// call the audio system makes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/loop/EngineState.h"
#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Asset.h"
#include "platform/TempDir.h"

// Voices are numbered 1, 2, ... in the order this backend first hears of them, so the
// expected calls read the same whatever ran before.
class RecordingBackend final : public engine::AudioBackend {
public:
    // One line of text per call, in the order made; a test can clear it to look only at what
    // follows.
    std::vector<std::string> calls;
    std::map<engine::VoiceId, int> local;

    // Ids arriving as 41, 57, 41 come out as 1, 2, 1. Clearing the calls does not restart the
    // numbering.
    std::string V(engine::VoiceId v) {
        auto it = local.find(v);
        if (it == local.end()) it = local.emplace(v, int(local.size()) + 1).first;
        return std::to_string(it->second);
    }

    // A looping clip named shot at full volume reads "play 1 shot vol=1 at=0 loop"; the last word
    // is left out for a one-shot.
    void Play(engine::VoiceId v, const engine::AudioClip& clip, const engine::VoiceStart& s) override {
        calls.push_back("play " + V(v) + " " + clip.name + " vol=" + Num(s.volume) +
                        " at=" + Num(s.startTime) + (s.loop ? " loop" : ""));
    }
    void Stop(engine::VoiceId v) override { calls.push_back("stop " + V(v)); }
    void Pause(engine::VoiceId v, bool p) override { calls.push_back((p ? "pause " : "resume ") + V(v)); }
    void SetVolume(engine::VoiceId v, float vol) override { calls.push_back("volume " + V(v) + " " + Num(vol)); }
    void SetPitch(engine::VoiceId v, float p) override { calls.push_back("pitch " + V(v) + " " + Num(p)); }
    void Seek(engine::VoiceId v, float t) override { calls.push_back("seek " + V(v) + " " + Num(t)); }
    void SetMasterVolume(float vol) override { calls.push_back("master " + Num(vol)); }
    void SetListenerPaused(bool p) override { calls.push_back(p ? "listener paused" : "listener running"); }
    void SetDevicePaused(bool p) override { calls.push_back(p ? "device paused" : "device running"); }

    // The %g format keeps six significant digits and drops trailing zeros, so 0.1f reads "0.1" and
    // not its longer exact value, and 1.0f reads "1".
    static std::string Num(float f) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", double(f));
        return buf;
    }
};

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineState();
        savedRoot = engine::Assets::Root();
        engine::Assets::SetRoot(assets.path);
        std::filesystem::create_directories(assets.File("audio"));
        engine::Log::ClearRing();
        auto b = std::make_unique<RecordingBackend>();
        // Taken before the move below, which leaves b empty.
        backend = b.get();
        engine::AudioSystem::SetBackend(std::move(b));
        // Drops whatever calls installing the backend caused, so a test sees only its own.
        backend->calls.clear();
    }
    void TearDown() override {
        engine::ResetEngineState();
        engine::AudioSystem::SetBackend(nullptr);
        engine::Assets::SetRoot(savedRoot);
    }

    static void Frame(double seconds) { engine::World::Get().Frame(seconds); }

    // A live object with a source playing nothing yet.
    static engine::AudioSource* MakeSource(const engine::Asset<engine::AudioClip>& clip = nullptr) {
        auto* go = new engine::GameObject("Speaker");
        // Inactive while it is being set up, so the source does not wake before its clip is set
        // and playOnAwake is off.
        go->SetActive(false);
        auto* s = go->AddComponent<engine::AudioSource>();
        s->clip = clip;
        s->playOnAwake = false;
        go->SetActive(true);
        return s;
    }

    std::string AudioFile(const std::string& name) const { return assets.File("audio/" + name); }

    TempDir assets;
    std::string savedRoot;
    RecordingBackend* backend = nullptr;
};

// Little-endian writers for the sound files the tests make.
inline void PutU16(std::string& out, uint16_t v) {
    // Low byte first: 0x1234 is written as 34 12, whatever the byte order of the machine.
    out += char(v & 0xff);
    out += char(v >> 8);
}
inline void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xff);
}
inline void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out += char((v >> (8 * i)) & 0xff);
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    // Binary mode keeps the bytes as given. The stream is closed at the end of this statement, so
    // the file is complete for the next one; its folder must already exist.
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}
