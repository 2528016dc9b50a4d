#include "EngineRunner.h"

#include "EngineProtocol.h"

#include <QFile>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
// The descriptor number the engine finds its end of the socket pair at.
constexpr int kEngineFd = 3;
constexpr qsizetype kMaxStderr = 64 * 1024;
// A paced run that falls this far behind starts counting afresh instead of catching up.
constexpr qint64 kMaxPaceLagNs = 50'000'000;
// After an answer the next step is waited for on the socket alone, this long at most,
// before the event loop takes over again: an engine that is answered at once gives its next
// step within microseconds, and a wait on one descriptor costs far less than a turn of the
// event loop.
constexpr qint64 kWaitNs = 1'000'000;
// The spin that comes first, and how it stops when it does not pay (see the engine's).
constexpr qint64 kSpinNs = 40'000;
constexpr int kMaxSpinCredit = 8;
constexpr int kSpinFailureCost = 4;
constexpr int kRetrySpinAfter = 256;
// The longest run of steps taken in one go, so that paints and input are not kept waiting.
constexpr qint64 kMaxBatchNs = 4'000'000;
// How long an engine that closed its socket may take to exit before it is killed.
constexpr int kExitGraceMs = 1000;

struct CDispatchGuard {
    int& m_nDepth;
    explicit CDispatchGuard(int& nDepth) : m_nDepth(nDepth) { ++m_nDepth; }
    ~CDispatchGuard() { --m_nDepth; }
};
} // namespace

CEngineRunner& EngineRunner() {
    static CEngineRunner runner;
    return runner;
}

CEngineRunner::CEngineRunner() {
    m_answerTimer.setSingleShot(true);
    m_answerTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_answerTimer, &QTimer::timeout, this, &CEngineRunner::SendHeldAnswer);
    m_paceClock.start();
}

CEngineRunner::~CEngineRunner() {
    Terminate();
}

QString CEngineRunner::DescribeEnd(int nWaitStatus) {
    if (WIFEXITED(nWaitStatus))
        return QStringLiteral("exited with code %1").arg(WEXITSTATUS(nWaitStatus));
    if (WIFSIGNALED(nWaitStatus)) {
        const int nSignal = WTERMSIG(nWaitStatus);
        const char* pszName = ::sigabbrev_np(nSignal);
        return pszName ? QStringLiteral("killed by signal %1, SIG%2")
                             .arg(nSignal)
                             .arg(QLatin1String(pszName))
                       : QStringLiteral("killed by signal %1").arg(nSignal);
    }
    return QStringLiteral("ended with status %1").arg(nWaitStatus);
}

bool CEngineRunner::Start(const QString& strProgram, const QString& strRunFolder,
                          const QStringList& options, Handler handler) {
    Terminate();
    m_nStartError = 0;
    int sv[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
        m_nStartError = errno;
        return false;
    }
    int errPipe[2];
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        m_nStartError = errno;
        ::close(sv[0]);
        ::close(sv[1]);
        return false;
    }

    const QByteArray program = QFile::encodeName(strProgram);
    std::vector<QByteArray> args = {program, "1", QByteArray::number(kEngineFd),
                                    QFile::encodeName(strRunFolder)};
    for (const QString& option : options)
        args.push_back(option.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // The engine gets its socket end as descriptor 3, its standard error into our pipe and
    // nothing else: every other descriptor is closed.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_adddup2(&actions, sv[1], kEngineFd);
    posix_spawn_file_actions_addclosefrom_np(&actions, kEngineFd + 1);
    pid_t pid = -1;
    const int nError =
        ::posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(sv[1]);
    ::close(errPipe[1]);
    if (nError != 0) {
        m_nStartError = nError;
        ::close(sv[0]);
        ::close(errPipe[0]);
        return false;
    }

    m_pid = pid;
    m_nSocket = sv[0];
    m_nStderr = errPipe[0];
    ::fcntl(m_nSocket, F_SETFL, ::fcntl(m_nSocket, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_nStderr, F_SETFL, ::fcntl(m_nStderr, F_GETFL) | O_NONBLOCK);
    m_pending.clear();
    m_stderr.clear();
    m_handler = std::move(handler);
    m_nSteps = 0;
    m_nHeldAnswer = -1;
    m_nPaceBaseNs = m_paceClock.nsecsElapsed();
    m_nPacedAnswers = 0;
    m_nSpinCredit = kMaxSpinCredit;
    m_nStepsWithoutSpin = 0;
    ++m_nGeneration;
    m_pSocketNotifier = std::make_unique<QSocketNotifier>(m_nSocket, QSocketNotifier::Read);
    connect(m_pSocketNotifier.get(), &QSocketNotifier::activated, this,
            &CEngineRunner::OnSocketReadable);
    m_pStderrNotifier = std::make_unique<QSocketNotifier>(m_nStderr, QSocketNotifier::Read);
    connect(m_pStderrNotifier.get(), &QSocketNotifier::activated, this,
            &CEngineRunner::OnStderrReadable);
    return true;
}

void CEngineRunner::CloseDescriptors() {
    // Inside a notifier's signal the notifiers must outlive the call: delete them later.
    for (auto* pNotifier : {&m_pSocketNotifier, &m_pStderrNotifier}) {
        if (!*pNotifier)
            continue;
        (*pNotifier)->setEnabled(false);
        if (m_nDispatchDepth > 0)
            pNotifier->release()->deleteLater();
        else
            pNotifier->reset();
    }
    if (m_nSocket >= 0)
        ::close(m_nSocket);
    if (m_nStderr >= 0)
        ::close(m_nStderr);
    m_nSocket = -1;
    m_nStderr = -1;
}

void CEngineRunner::Reap(bool bKill) {
    if (m_pid <= 0)
        return;
    if (bKill)
        ::kill(m_pid, SIGKILL);
    int nStatus = 0;
    while (::waitpid(m_pid, &nStatus, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
}

void CEngineRunner::Terminate() {
    m_answerTimer.stop();
    m_nHeldAnswer = -1;
    Reap(true);
    CloseDescriptors();
    m_handler = nullptr;
}

void CEngineRunner::OnStderrReadable() {
    CDispatchGuard guard(m_nDispatchDepth);
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_nStderr, buffer, sizeof buffer);
        if (n > 0) {
            if (m_stderr.size() < kMaxStderr)
                m_stderr.append(buffer, qsizetype(n));
            continue;
        }
        if (n == 0 && m_pStderrNotifier)
            m_pStderrNotifier->setEnabled(false); // the engine closed it; the socket tells the end
        return;
    }
}

void CEngineRunner::SetPace(int nStepsPerSecond) {
    m_nPace = std::max(0, nStepsPerSecond);
    m_nPaceBaseNs = m_paceClock.nsecsElapsed();
    m_nPacedAnswers = 0;
    if (m_nHeldAnswer < 0)
        return;
    // The answer that waits is the first of the new pace.
    m_answerTimer.stop();
    const int nDelay = PaceDelay();
    if (nDelay > 0)
        m_answerTimer.start(nDelay);
    else
        SendHeldAnswer();
}

int CEngineRunner::PaceDelay() {
    if (m_nPace <= 0)
        return 0;
    const qint64 nNow = m_paceClock.nsecsElapsed();
    const qint64 nDue = m_nPaceBaseNs + (++m_nPacedAnswers * 1'000'000'000LL) / m_nPace;
    if (nNow - nDue > kMaxPaceLagNs) {
        m_nPaceBaseNs = nNow;
        m_nPacedAnswers = 0;
        return 0;
    }
    if (nDue <= nNow)
        return 0;
    return int((nDue - nNow + 999'999) / 1'000'000);
}

void CEngineRunner::SendAnswer(int nAnswer) {
    const auto answer = CEngineProtocol::EncodeAnswer(nAnswer);
    ::send(m_nSocket, answer.data(), answer.size(), MSG_NOSIGNAL);
}

void CEngineRunner::SendHeldAnswer() {
    if (m_nHeldAnswer < 0 || m_nSocket < 0)
        return;
    CDispatchGuard guard(m_nDispatchDepth);
    const int nAnswer = m_nHeldAnswer;
    m_nHeldAnswer = -1;
    SendAnswer(nAnswer);
    HandlePending(m_nGeneration);
}

void CEngineRunner::OnSocketReadable() {
    CDispatchGuard guard(m_nDispatchDepth);
    const quint64 nGeneration = m_nGeneration;
    if (ReceivePending())
        HandlePending(nGeneration);
}

bool CEngineRunner::ReceivePending() {
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(m_nSocket, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return true;
        }
        if (n <= 0) {
            // The engine closed its end: it ended by itself.
            m_answerTimer.stop();
            m_nHeldAnswer = -1;
            if (m_nStderr >= 0)
                OnStderrReadable();
            const pid_t pid = m_pid;
            int nStatus = 0;
            if (pid > 0) {
                // Its end of file comes as it exits: give it a moment, so that its own exit
                // status is the one reported, and kill it only when it lingers.
                pid_t nDone = 0;
                for (int i = 0; i < kExitGraceMs && nDone == 0; ++i) {
                    nDone = ::waitpid(pid, &nStatus, WNOHANG);
                    if (nDone == 0)
                        ::usleep(1000);
                }
                if (nDone <= 0) {
                    ::kill(pid, SIGKILL);
                    while (::waitpid(pid, &nStatus, 0) < 0 && errno == EINTR) {
                    }
                }
            }
            m_pid = -1;
            const QString strStderr = QString::fromLocal8Bit(m_stderr);
            CloseDescriptors();
            m_handler = nullptr;
            emit EngineEnded(nStatus, strStderr);
            return false;
        }
        m_pending.append(buffer, qsizetype(n));
    }
}

bool CEngineRunner::AwaitNextRecord(qint64 nUntilNs) {
    const qsizetype nNeeded = qsizetype(CEngineProtocol::kNotificationSize);
    auto takeWaiting = [this]() {
        char buffer[64];
        const ssize_t n = ::recv(m_nSocket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0)
            m_pending.append(buffer, qsizetype(n));
        return n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR));
    };
    // First a short spin while spinning pays, as the engine does for its answers: an engine
    // that computes a small circuit gives its next step within microseconds.
    if (m_nSpinCredit <= 0 && ++m_nStepsWithoutSpin >= kRetrySpinAfter) {
        m_nStepsWithoutSpin = 0;
        m_nSpinCredit = 1;
    }
    if (m_nSpinCredit > 0) {
        const qint64 nSpinEndNs = std::min(nUntilNs, m_paceClock.nsecsElapsed() + kSpinNs);
        while (m_pending.size() < nNeeded && m_paceClock.nsecsElapsed() < nSpinEndNs)
            if (!takeWaiting())
                return false; // the end, which the notifier handles
        if (m_pending.size() >= nNeeded) {
            m_nSpinCredit = std::min(m_nSpinCredit + 1, kMaxSpinCredit);
            return true;
        }
        m_nSpinCredit -= kSpinFailureCost;
    }
    while (m_pending.size() < nNeeded) {
        const qint64 nLeftNs = nUntilNs - m_paceClock.nsecsElapsed();
        if (nLeftNs <= 0)
            return false;
        // Then a sleep in the kernel until the engine writes, on this one socket.
        pollfd fd = {m_nSocket, POLLIN, 0};
        const timespec timeout = {0, long(nLeftNs)};
        const int nReady = ::ppoll(&fd, 1, &timeout, nullptr);
        if (nReady < 0 && errno == EINTR)
            continue;
        if (nReady <= 0 || (fd.revents & POLLIN) == 0 || !takeWaiting())
            return false;
    }
    return true;
}

void CEngineRunner::HandlePending(quint64 nGeneration) {
    // Steps that follow at once are taken here rather than through the event loop, up to a
    // bound that keeps the window responsive.
    const qint64 nBatchEndNs = m_paceClock.nsecsElapsed() + kMaxBatchNs;
    for (;;) {
        if (m_nHeldAnswer >= 0 || m_nSocket < 0 || nGeneration != m_nGeneration)
            return;
        if (m_pending.size() < qsizetype(CEngineProtocol::kNotificationSize) &&
            !AwaitNextRecord(std::min(nBatchEndNs, m_paceClock.nsecsElapsed() + kWaitNs)))
            return;
        CEngineProtocol::NotificationBytes bytes;
        std::copy_n(reinterpret_cast<const unsigned char*>(m_pending.constData()), bytes.size(),
                    bytes.begin());
        m_pending.remove(0, qsizetype(bytes.size()));
        const SEngineNotification note = CEngineProtocol::DecodeNotification(bytes);
        int nAnswer = CEngineProtocol::kAnswerStop;
        if (note.nMessage == CEngineProtocol::kResultMessage && m_handler) {
            ++m_nSteps;
            Handler handler = m_handler; // the handler may restart us
            nAnswer = handler(note.nWParam, note.nLParam);
        }
        if (nGeneration != m_nGeneration || m_nSocket < 0)
            return; // the engine that asked is gone
        // The pace counts from the first step: the engine's start-up is no step of the run.
        if (m_nSteps == 1) {
            m_nPaceBaseNs = m_paceClock.nsecsElapsed();
            m_nPacedAnswers = 0;
        }
        if (nAnswer == CEngineProtocol::kAnswerContinue) {
            if (const int nDelay = PaceDelay(); nDelay > 0) {
                m_nHeldAnswer = nAnswer;
                m_answerTimer.start(nDelay);
                return;
            }
        }
        SendAnswer(nAnswer);
        if (nAnswer != CEngineProtocol::kAnswerContinue)
            return;
    }
}
