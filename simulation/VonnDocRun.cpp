// The document's run mode: netlist, engine, and playback of every result step.
#include "Component.h"
#include "ComponentList.h"
#include "EngineProtocol.h"
#include "EngineRunner.h"
#include "Netlist.h"
#include "ProgramState.h"
#include "ResultFiles.h"
#include "ScopeState.h"
#include "SoundService.h"
#include "VonnDoc.h"
#include "WholeFile.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <sys/wait.h>
#include <vector>

namespace {

// Gives the path of szName inside the run folder, or an empty string when ProgramState has no run
// folder, so every caller tests for empty before writing or removing.
QString RunFile(const char* szName) {
    const QString strFolder = ProgramState().RunFolder();
    return strFolder.isEmpty() ? QString() : strFolder + QLatin1Char('/') + QLatin1String(szName);
}

// A lamp or fuse counts as broken when its state in m_fValue[2] truncates to 2; states are stored
// as 0.1, 1.1 and 2.1, as the assignments below show, and read back through TruncState.
bool IsBroken(const CComponent* c) {
    return IsLampOrFuse(c->m_nType, c->m_nSubType) && TruncState(c->m_fValue[2]) == 2;
}

// What playback needs of the running circuit, built once per netlist rather than at every
// step: the component of every element id (the first from the head of the list whose
// m_nIndex is that id) and, pass by pass, the elements a step looks at with their
// components. A step then costs in proportion to what it touches.
class CPlaybackTable {
public:
    // One element of a pass paired with the component that shows it; neither pointer is owned by
    // the table.
    struct SPart {
        const CNetElement* pElement;
        CComponent* pComp;
    };

    // Builds the table for doc from the netlist's lists unless it is already theirs.
    void Update(const CVonnDoc& doc) {
        // The table is rebuilt only when the document or the netlist's generation differs from the
        // ones it was built for; Forget clears the document, so the next Update always rebuilds.
        const CNetlist& netlist = Netlist();
        if (m_pDoc == &doc && m_nGeneration == netlist.Generation())
            return;
        m_pDoc = &doc;
        m_nGeneration = netlist.Generation();
        m_byId.clear();
        // Maps each non-negative m_nIndex to its component; the vector grows to the largest id
        // plus one, gaps stay null, and a later component with the same id never replaces the
        // first.
        for (CComponent* pComp : *doc.m_pComponents) {
            const int nId = pComp->m_nIndex;
            if (nId < 0)
                continue;
            if (std::size_t(nId) >= m_byId.size())
                m_byId.resize(std::size_t(nId) + 1, nullptr);
            if (!m_byId[std::size_t(nId)])
                m_byId[std::size_t(nId)] = pComp;
        }
        m_fuses.clear();
        m_lamps.clear();
        m_bells.clear();
        m_instruments.clear();
        for (const auto& pElement : netlist.GetElementList()) {
            const int nType = pElement->m_nType, nSubType = pElement->m_nSubType;
            // Fuse is tested before lamp and bell; elements of other kinds, and elements whose id
            // has no component, join no pass.
            std::vector<SPart>* pPass = IsFuse(nType, nSubType)   ? &m_fuses
                                        : IsLamp(nType, nSubType) ? &m_lamps
                                        : IsBell(nType, nSubType) ? &m_bells
                                                                  : nullptr;
            if (!pPass)
                continue;
            if (CComponent* pComp = Find(pElement->m_nId))
                pPass->push_back({pElement.get(), pComp});
        }
        // Instruments come from the netlist's separate instrument list, again only when their id
        // has a component.
        for (const auto& pElement : netlist.GetInstrumentList())
            if (CComponent* pComp = Find(pElement->m_nId))
                m_instruments.push_back({pElement.get(), pComp});
    }
    // Only clears the owner; the old passes stay until the next Update rebuilds them.
    void Forget() { m_pDoc = nullptr; }

    // Null for negative ids, for ids past the table and for ids no component claimed.
    CComponent* Find(int nId) const {
        return nId >= 0 && std::size_t(nId) < m_byId.size() ? m_byId[std::size_t(nId)] : nullptr;
    }

    std::vector<SPart> m_fuses;
    std::vector<SPart> m_lamps;
    std::vector<SPart> m_bells;
    std::vector<SPart> m_instruments;

private:
    const CVonnDoc* m_pDoc = nullptr;
    unsigned long long m_nGeneration = 0;
    std::vector<CComponent*> m_byId;
};

// Function-local statics: one table and one set of result buffers for the whole process, shared by
// whichever document runs.
CPlaybackTable& PlaybackTable() {
    static CPlaybackTable table;
    return table;
}

// The result files of the run, kept open and read into the same buffers at every step.
CStepResults& StepResults() {
    static CStepResults step;
    return step;
}

// Installed as s_pfnStopRunning by StartSimulation; ends the engine, empties the netlist and
// deletes the run files without touching any component.
void StopRunningDocument(CVonnDoc* pDoc) {
    EngineRunner().Terminate();
    Netlist().Clear();
    CVonnDoc::DeleteRunFiles();
    (void)pDoc;
}

} // namespace

void CVonnDoc::DeleteRunFiles() {
    // The result files are closed before they are removed; with no run folder nothing is removed.
    StepResults().CloseFiles();
    for (const char* szName : {CEngineProtocol::kCurrentFile, CEngineProtocol::kVoltageFile,
                               CEngineProtocol::kNetlistFile}) {
        const QString strPath = RunFile(szName);
        if (!strPath.isEmpty())
            QFile::remove(strPath);
    }
}

void CVonnDoc::SetPace(int nStepsPerSecond) {
    // Negative paces become 0; the engine hears of it only when this document runs and its engine
    // is up, otherwise LaunchEngine passes the pace on later.
    m_nPace = std::max(0, nStepsPerSecond);
    // Only the running document's engine is this document's.
    if (m_bRunning && EngineRunner().IsRunning())
        EngineRunner().SetPace(m_nPace);
}

bool CVonnDoc::StartSimulation() {
    s_pfnStopRunning = &StopRunningDocument;
    m_bRunning = true;
    m_fSimulatedTime = 0.0f;
    CNetlist& netlist = Netlist();
    // The element list is built from this document before the netlist file is written from it.
    netlist.BuildElementList(*this);
    m_nRunFailure = kRunOk;
    const QString strNetlist = RunFile(CEngineProtocol::kNetlistFile);
    QString strCause;
    int nResult = -1;
    if (!strNetlist.isEmpty())
        nResult = netlist.BuildNetlist(strNetlist, &strCause);
    else
        strCause = QStringLiteral("The folder for the run files cannot be made.");
    // Runs whatever BuildNetlist returned, so indicators are reset even when no engine is
    // launched.
    ResetIndicators();
    // BuildNetlist returns 1 when there is something to run; any other result with a cause, a
    // missing run folder included, becomes kRunNetlistNotWritten, and without a cause the method
    // just returns false.
    if (nResult != 1) {
        // Nothing to simulate is no failure; a netlist that cannot be written is.
        if (!strCause.isEmpty()) {
            m_nRunFailure = kRunNetlistNotWritten;
            emit SimulationFailed(
                QStringLiteral(
                    "The circuit cannot be simulated: its netlist cannot be written.\n") +
                strCause);
        }
        return false;
    }
    // Cleared so that the first ringing bell of this run starts the bell sound.
    m_bBellSound = 0;
    return LaunchEngine();
}

void CVonnDoc::ResetIndicators() {
    for (CComponent* pComp : *m_pComponents)
        if (IsInstrument(pComp->m_nType))
            pComp->m_bShowValue = 1;

    CPlaybackTable& table = PlaybackTable();
    table.Update(*this);
    // A scope shows each trace only when its input is connected and starts with cleared traces;
    // any other instrument with an unconnected first input gets kNoValue as reading.
    for (const auto& [pElement, pComp] : table.m_instruments) {
        // The netlist marks an instrument's unconnected input with the no-value marker.
        const bool bInput1 = !IsNoValue(pElement->m_fValue[2]);
        if (pComp->IsOscilloscope()) {
            if (CScopeState* pScope = pComp->m_pScope) {
                pScope->m_bShow1 = bInput1 ? 1 : 0;
                pScope->m_bShow2 = IsNoValue(pElement->m_fValue[3]) ? 0 : 1;
                pScope->ResetTraces();
                pScope->UpdateCheckBoxes();
            }
        } else if (!bInput1) {
            pComp->m_fValue[3] = kNoValue;
        }
    }

    // Bells and unbroken lamps and fuses go back to state 0 and are redrawn; broken lamps and
    // fuses keep state 2, so a run restarted after a burn-out simulates them as broken.
    for (CComponent* pComp : *m_pComponents) {
        const bool bBell = IsBell(pComp->m_nType, pComp->m_nSubType);
        if (!bBell && !(IsLampOrFuse(pComp->m_nType, pComp->m_nSubType) && !IsBroken(pComp)))
            continue;
        pComp->m_fValue[2] = 0.1f;
        pComp->ReloadPicture();
        emit ComponentChanged(pComp);
    }
}

bool CVonnDoc::LaunchEngine() {
    CEngineRunner& runner = EngineRunner();
    // Dropping every earlier EngineEnded connection keeps repeated launches from calling
    // OnEngineEnded more than once per end.
    disconnect(&runner, &CEngineRunner::EngineEnded, nullptr, nullptr);
    connect(&runner, &CEngineRunner::EngineEnded, this, &CVonnDoc::OnEngineEnded);
    const QString strEngine =
        ProgramState().ProgramFile(QLatin1String(CEngineProtocol::kProgramName));
    // The step count at launch is the baseline OnEngineEnded uses to tell whether this engine gave
    // any step at all.
    m_nStepsAtLaunch = m_nResultSteps;
    // A new engine may write new files: read them afresh.
    StepResults().CloseFiles();
    // When the workbench holds the pace, the engine gives its steps as fast as it is answered.
    QStringList options = m_engineOptions;
    const QString strFast = QLatin1String(CEngineProtocol::kFastOption);
    // The fast option is appended at most once, and only when the pace is positive.
    if (m_nPace > 0 && !options.contains(strFast))
        options << strFast;
    runner.SetPace(m_nPace);
    const bool bStarted = runner.Start(
        strEngine, ProgramState().RunFolder(), options,
        [this](int nWParam, int nLParam) { return OnResultNotification(nWParam, nLParam); });
    if (!bStarted) {
        m_nRunFailure = kRunEngineFailed;
        ProgramState().ShowMessage(QStringLiteral("Error in executing Engine.exe\n") +
                                   FileErrorLine(strEngine, runner.StartError()));
        // On a failed start the run files are removed at once, as no engine will read them.
        DeleteRunFiles();
    }
    return bStarted;
}

// A clean exit, or an end while not running, reports nothing; otherwise the message depends on
// whether any step came since launch: with none, the engine's stderr or else the end description;
// with some, the end description with stderr appended.
void CVonnDoc::OnEngineEnded(int nWaitStatus, const QString& strStderr) {
    // Exit code 0: the analysis is over, or the engine stopped as it was asked to.
    if (!m_bRunning || (WIFEXITED(nWaitStatus) && WEXITSTATUS(nWaitStatus) == 0))
        return;
    m_nRunFailure = kRunEngineFailed;
    const QString strEnd = CEngineRunner::DescribeEnd(nWaitStatus);
    const QString strReason = strStderr.trimmed();
    if (m_nResultSteps == m_nStepsAtLaunch) {
        // No step at all: the engine's own words say why, when it left any.
        emit SimulationFailed(
            QStringLiteral("The circuit cannot be simulated.\n\n") +
            (strReason.isEmpty() ? QStringLiteral("The engine ended unexpectedly (%1).").arg(strEnd)
                                 : strReason));
        return;
    }
    QString strText =
        QStringLiteral("The simulation stopped: the engine ended unexpectedly (%1).").arg(strEnd);
    if (!strReason.isEmpty())
        strText += QStringLiteral("\n\n") + strReason;
    emit SimulationFailed(strText);
}

// Returns 0 when not running; otherwise counts the step, reads it and signals the readings. A
// result of 1 goes back as 1; a burn-out ends the engine, starts a whole new run in which the
// burnt part stays broken, and returns 0.
int CVonnDoc::OnResultNotification(int nWParam, int nLParam) {
    if (!m_bRunning)
        return 0;
    ++m_nResultSteps;
    const int nResult = ReadResults(nWParam, nLParam);
    emit ReadingsChanged();
    if (nResult == 1)
        return 1;
    // Something burnt out: a complete new run without it.
    EngineRunner().Terminate();
    emit RunRestarted();
    StartSimulation();
    return 0;
}

int CVonnDoc::ReadResults(int nWParam, int /*nLParam*/) {
    CStepResults& step = StepResults();
    // Returning 1 lets the run go on, with the readings left as the last good step set them.
    if (!step.Read(ProgramState().RunFolder(), nWParam))
        return 1; // a step that cannot be read is skipped whole
    m_fSimulatedTime = step.Time();
    CPlaybackTable& table = PlaybackTable();
    table.Update(*this);
    auto changed = [this](CComponent* pComp) {
        pComp->ReloadPicture();
        emit ComponentChanged(pComp);
    };
    // The magnitude of the voltage between an element's first two nodes; false when either node
    // has no voltage in this step, and the element is then skipped.
    auto across = [&step](const CNetElement& e, float* pd) {
        const int t1 = e.m_nNode[0];
        const int t2 = e.m_nNode[1];
        if (!step.IsKnown(t1) || !step.IsKnown(t2))
            return false;
        *pd = std::fabs(step.Voltage(t2) - step.Voltage(t1));
        return true;
    };

    bool bBurn = false;
    // A fuse burns when its voltage is at least 1e-6 and exceeds its m_fValue[1]; every fuse is
    // checked, so several can burn in one step, and broken ones are skipped.
    for (const auto& [pElement, pComp] : table.m_fuses) {
        float d = 0;
        if (!across(*pElement, &d) || IsBroken(pComp))
            continue;
        if (d >= 1e-6f && pComp->m_fValue[1] < d) {
            pComp->m_fValue[2] = 2.1f;
            SoundService().PlayEffect("burn.wav", false);
            bBurn = true;
            changed(pComp);
        }
    }

    // Each later pass runs only when nothing burnt, because a burn-out ends the step with a
    // restart.
    if (!bBurn) {
        for (const auto& [pElement, pComp] : table.m_lamps) {
            float d = 0;
            if (!across(*pElement, &d))
                continue;
            const int s = TruncState(pComp->m_fValue[2]);
            if (s == 2 || d < 1e-6f)
                continue;
            // With rating 6: d 5 is at or under 5.1 and leaves the lamp as it is; d 6.5 is under
            // 6.9 and lights it (1.1); d 7 burns it (2.1). Broken lamps and lamps with under 1e-6
            // across are left alone.
            const float fRated = pComp->m_fValue[1];
            if (d <= 0.85f * fRated)
                continue;
            if (d < 1.15f * fRated) {
                pComp->m_fValue[2] = 1.1f;
                // Redrawn only on a change into the lit state.
                if (s != 1)
                    changed(pComp);
            } else {
                pComp->m_fValue[2] = 2.1f;
                SoundService().PlayEffect("burn.wav", false);
                bBurn = true;
                changed(pComp);
            }
        }
    }

    if (!bBurn) {
        int nRinging = 0;
        // A bell rings in this step when over 1e-6 lies across it and goes quiet otherwise; each
        // is redrawn only when its state changes.
        for (const auto& [pElement, pComp] : table.m_bells) {
            const int nOld = TruncState(pComp->m_fValue[2]);
            float d = 0;
            if (across(*pElement, &d) && d > 1e-6f) {
                ++nRinging;
                pComp->m_fValue[2] = 1.1f;
                if (nOld != 1)
                    changed(pComp);
            } else {
                pComp->m_fValue[2] = 0.1f;
                if (nOld != 0)
                    changed(pComp);
            }
        }
        // The looping ring starts only while the flag is 0, and effects stop when no bell rings
        // while the flag is 1.
        if (nRinging > 0 && m_bBellSound == 0) {
            SoundService().PlayEffect("bellring.wav", true);
            m_bBellSound = 1;
        } else if (nRinging == 0 && m_bBellSound == 1) {
            SoundService().StopEffects();
        }
    }

    if (!bBurn) {
        // Signed voltage of node a over node b; false when either is unknown.
        auto difference = [&step](int a, int b, float* pv) {
            if (!step.IsKnown(a) || !step.IsKnown(b))
                return false;
            *pv = step.Voltage(a) - step.Voltage(b);
            return true;
        };
        for (const auto& [pElement, pComp] : table.m_instruments) {
            const CNetElement& e = *pElement;
            const bool bInput1 = !IsNoValue(e.m_fValue[2]);
            if (pComp->IsOscilloscope()) {
                float a = kNoValue;
                float b = kNoValue;
                // Trace a is nodes 0 over 1 and trace b nodes 2 over 3, each kNoValue when its
                // input is unconnected or a node is unknown; samples reach the scope only while it
                // is visible.
                if (!bInput1 || !difference(e.m_nNode[0], e.m_nNode[1], &a))
                    a = kNoValue;
                if (IsNoValue(e.m_fValue[3]) || !difference(e.m_nNode[2], e.m_nNode[3], &b))
                    b = kNoValue;
                pComp->m_fValue[2] = a;
                pComp->m_fValue[3] = b;
                if (pComp->m_pScope && pComp->m_pScope->IsVisible())
                    pComp->m_pScope->AddSample(step.Time(), a, b);
                continue;
            }
            // A meter whose first input is unconnected reads 0 while running.
            if (!bInput1) {
                pComp->m_fValue[3] = 0.0f;
                continue;
            }
            switch (e.m_nSubType) {
            case Kind::Voltmeter: {
                float v = 0;
                // An unknown node leaves the previous reading in place, as does a missing branch
                // current in the cases below.
                if (difference(e.m_nNode[0], e.m_nNode[1], &v))
                    pComp->m_fValue[3] = v;
                break;
            }
            case Kind::Ammeter:
            case Kind::Galvanometer:
                if (const float* pAmps = step.FindBranchCurrent(e.m_nId))
                    pComp->m_fValue[3] = *pAmps;
                break;
            case Kind::Ohmmeter:
                // The reading is |1e-6 / I| capped at 999999: I = 2e-9 gives 500, I = 1e-12 gives
                // 1e6 and is capped, and I = 0 gives infinity, also capped.
                if (const float* pAmps = step.FindBranchCurrent(e.m_nId))
                    pComp->m_fValue[3] = std::fmin(std::fabs(1e-6f / *pAmps), 999999.0f);
                break;
            default:
                break;
            }
        }
    }
    // 0 makes OnResultNotification restart the run.
    return bBurn ? 0 : 1;
}

void CVonnDoc::StopSimulation() {
    if (m_bRunning)
        EngineRunner().Terminate();
    // Instruments go to kNoValue with cleared traces, switches and indicators back to state 0,
    // each redrawn.
    SoundService().StopEffects();
    for (CComponent* pComp : *m_pComponents) {
        if (IsInstrument(pComp->m_nType)) {
            pComp->m_fValue[2] = kNoValue;
            pComp->m_fValue[3] = kNoValue;
            if (pComp->m_pScope)
                pComp->m_pScope->ResetTraces();
        } else if (IsSwitch(pComp->m_nType, pComp->m_nSubType)) {
            pComp->m_fValue[0] = 0.1f;
            pComp->ReloadPicture();
        } else if (IsIndicator(pComp->m_nType, pComp->m_nSubType)) {
            pComp->m_fValue[2] = 0.1f;
            pComp->ReloadPicture();
        }
    }
    DeleteRunFiles();
    // The netlist is cleared only when a run was in progress; m_bRunning is cleared last, after
    // the files are gone.
    if (m_bRunning)
        Netlist().Clear();
    m_bRunning = false;
    emit ContentsChanged();
}

void CVonnDoc::ToggleSwitchWhileRunning(CComponent* pSwitch) {
    if (!m_bRunning || !IsSwitch(pSwitch->m_nType, pSwitch->m_nSubType))
        return;
    SoundService().PlayEffect("switch.wav", false);
    // The engine ends before the switch flips, then a whole new run starts from the new state:
    // state 1 becomes 0.1, anything else 1.1.
    EngineRunner().Terminate();
    pSwitch->m_fValue[0] = TruncState(pSwitch->m_fValue[0]) == 1 ? 0.1f : 1.1f;
    pSwitch->ReloadPicture();
    emit ComponentChanged(pSwitch);
    emit RunRestarted();
    StartSimulation();
}
