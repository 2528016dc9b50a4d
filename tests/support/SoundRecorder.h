#pragma once

#include "SoundService.h"

#include <string>
#include <vector>

namespace kest::test {

// Takes the place of the workbench's sound for as long as it lives and records what is asked
// of it: "name.wav", "name.wav looped" or "stop".
class CSoundRecorder : public CSoundService {
public:
    CSoundRecorder() { SetSoundService(this); }
    ~CSoundRecorder() override { SetSoundService(nullptr); }
    CSoundRecorder(const CSoundRecorder&) = delete;
    CSoundRecorder& operator=(const CSoundRecorder&) = delete;

    void PlayEffect(const char* szName, bool bLooped) override {
        m_events.push_back(std::string(szName) + (bLooped ? " looped" : ""));
    }
    void StopEffects() override { m_events.push_back("stop"); }

    std::vector<std::string> m_events;
};

} // namespace kest::test
