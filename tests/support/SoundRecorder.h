#pragma once

#include "SoundService.h"

#include <string>
#include <vector>

namespace kest::test {

// Records what the program asks the sound service for, while it lives: "name.wav",
// "name.wav looped" and "stop".
class CSoundRecorder : public CSoundService {
public:
    CSoundRecorder() { SetSoundService(this); }
    ~CSoundRecorder() override { SetSoundService(nullptr); }
    void PlayEffect(const char* szName, bool bLooped) override {
        m_events.push_back(std::string(szName) + (bLooped ? " looped" : ""));
    }
    void StopEffects() override { m_events.push_back("stop"); }
    std::vector<std::string> m_events;
};

} // namespace kest::test
