#include "EnginePeer.h"

#include "EngineProtocol.h"

#include <algorithm>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Takes what has arrived of n bytes without waiting; false on end of file or a broken socket.
bool ReceiveNow(int fd, unsigned char* p, std::size_t n, std::size_t& nReceived) {
    while (nReceived < n) {
        const ssize_t nRead = recv(fd, p + nReceived, n - nReceived, MSG_DONTWAIT);
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        if (nRead <= 0)
            return false;
        nReceived += static_cast<std::size_t>(nRead);
    }
    return true;
}

} // namespace

bool CEnginePeer::Notify(int32_t nWParam) {
    const auto note = CEngineProtocol::EncodeNotification(nWParam);
    std::size_t nSent = 0;
    while (nSent < note.size()) {
        ssize_t n = send(m_nSocketFd, note.data() + nSent, note.size() - nSent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        nSent += static_cast<std::size_t>(n);
    }
    CEngineProtocol::AnswerBytes answer{};
    std::size_t nReceived = 0;
    if (!Spin(answer.data(), answer.size(), nReceived))
        return false;
    while (nReceived < answer.size()) {
        ssize_t n = recv(m_nSocketFd, answer.data() + nReceived, answer.size() - nReceived, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        nReceived += static_cast<std::size_t>(n);
    }
    m_nLastAnswer = CEngineProtocol::DecodeAnswer(answer);
    return m_nLastAnswer == CEngineProtocol::kAnswerContinue;
}

bool CEnginePeer::Spin(unsigned char* p, std::size_t n, std::size_t& nReceived) {
    // Only while it pays: a spin that ends without the answer (a workbench that paces its
    // answers, or a machine with no core to spare) stops the spinning, and it is tried again
    // only now and then.
    if (m_nSpinCredit <= 0) {
        if (++m_nStepsWithoutSpin < kRetrySpinAfter)
            return true;
        m_nStepsWithoutSpin = 0;
        m_nSpinCredit = 1;
    }
    const auto end = Clock::now() + kSpin;
    do {
        if (!ReceiveNow(m_nSocketFd, p, n, nReceived))
            return false;
        if (nReceived == n) {
            m_nSpinCredit = std::min(m_nSpinCredit + 1, kMaxSpinCredit);
            return true;
        }
    } while (Clock::now() < end);
    m_nSpinCredit -= kSpinFailureCost;
    return true;
}

void CEnginePeer::Shutdown() {
    shutdown(m_nSocketFd, SHUT_RDWR);
}
