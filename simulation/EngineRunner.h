#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <sys/types.h>

class QSocketNotifier;

// The one engine process of the program: started with only its end of a socket pair
// inherited, answered synchronously for every result step, killed and reaped on demand.
class CEngineRunner : public QObject {
    Q_OBJECT

public:
    // Answers one notification: 1 go on, 0 stop.
    using Handler = std::function<int(int nWParam, int nLParam)>;

    CEngineRunner();
    ~CEngineRunner() override;

    // Starts strProgram with "1 <fd> <run folder>" and the options; false when it could not
    // be started.
    bool Start(const QString& strProgram, const QString& strRunFolder, const QStringList& options,
               Handler handler);
    // Kills the engine (if any) and reaps it; closes both descriptors. Safe at any time.
    void Terminate();
    bool IsRunning() const { return m_pid > 0; }
    // Why the last Start failed (an errno value), 0 after a successful one.
    int StartError() const { return m_nStartError; }
    // How a process ended, in plain words: "exited with code 1", "killed by signal 9, SIGKILL".
    static QString DescribeEnd(int nWaitStatus);
    pid_t Pid() const { return m_pid; }
    // Notifications answered since the last start.
    int StepsAnswered() const { return m_nSteps; }
    // Holds the run to nStepsPerSecond result steps per second of wall time by answering
    // no earlier than each step is due; 0 answers at once. Takes effect at the next answer,
    // also in the middle of a run. A run that falls behind (a busy window) is not made up
    // for by a burst afterwards.
    void SetPace(int nStepsPerSecond);
    int Pace() const { return m_nPace; }

signals:
    // The engine ended by itself (analysis over, refused netlist, crash); nWaitStatus is its
    // status as waitpid gives it, strStderr what it wrote to its standard error.
    void EngineEnded(int nWaitStatus, const QString& strStderr);

private:
    void OnSocketReadable();
    void OnStderrReadable();
    // Takes every whole record that has arrived; false when the engine has gone.
    bool ReceivePending();
    // Looks for the rest of the next record without waiting in the event loop, until the
    // time nUntilNs of the pace clock; true when a whole record is there.
    bool AwaitNextRecord(qint64 nUntilNs);
    void HandlePending(quint64 nGeneration);
    void SendAnswer(int nAnswer);
    void SendHeldAnswer();
    // Milliseconds until the next answer is due, or 0 to answer now.
    int PaceDelay();
    void CloseDescriptors();
    void Reap(bool bKill);

    pid_t m_pid = -1;
    int m_nSocket = -1;
    int m_nStderr = -1;
    QByteArray m_pending;
    QByteArray m_stderr;
    Handler m_handler;
    int m_nSteps = 0;
    int m_nPace = 0;
    // The pace counts answers from a base time: answer k is due k / m_nPace seconds after it.
    QElapsedTimer m_paceClock;
    qint64 m_nPaceBaseNs = 0;
    qint64 m_nPacedAnswers = 0;
    QTimer m_answerTimer;
    int m_nHeldAnswer = -1; // an answer waiting for its time, or -1
    // Whether looking for the next step for a moment has been paying off (set at Start).
    int m_nSpinCredit = 0;
    int m_nStepsWithoutSpin = 0;
    int m_nStartError = 0;
    // Counts starts, so an answer is never sent to an engine started inside the handler.
    quint64 m_nGeneration = 0;
    // Above 0 while a notifier's signal is being handled.
    int m_nDispatchDepth = 0;
    std::unique_ptr<QSocketNotifier> m_pSocketNotifier;
    std::unique_ptr<QSocketNotifier> m_pStderrNotifier;
};

// The program's engine runner.
CEngineRunner& EngineRunner();
