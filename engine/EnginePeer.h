#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

// The workbench's end of the run: one notification record per result step over the inherited
// socket, then a blocking wait for the answer.
class CEnginePeer {
public:
    explicit CEnginePeer(int nSocketFd) : m_nSocketFd(nSocketFd) {}

    // True when the workbench answered 1. An answer of 0, any other answer, end of file or
    // a broken socket all mean stop.
    bool Notify(int32_t nWParam);
    // Wakes a Notify that waits for an answer (it then sees end of file).
    void Shutdown();

    int32_t LastAnswer() const { return m_nLastAnswer; }

private:
    using Clock = std::chrono::steady_clock;
    // An answer that comes within microseconds is cheaper to look for than to sleep for:
    // waking a sleeping thread costs more than a small circuit's step. The spin is bounded
    // well below a step at the real-time pace (100 us).
    static constexpr std::chrono::microseconds kSpin{40};
    static constexpr int kMaxSpinCredit = 8;
    static constexpr int kSpinFailureCost = 4;
    static constexpr int kRetrySpinAfter = 256;

    // Looks for the answer for a short while; false when the socket ended.
    bool Spin(unsigned char* p, std::size_t n, std::size_t& nReceived);

    int m_nSocketFd;
    int32_t m_nLastAnswer = -1;
    int m_nSpinCredit = kMaxSpinCredit;
    int m_nStepsWithoutSpin = 0;
};
