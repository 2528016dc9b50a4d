#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// One result step as the engine left it in temp.dat (node voltages) and amp.dat (branch
// currents). Both files are read and checked completely before anything uses them, so a
// step with a bad file is skipped whole.
//
// One object serves a whole run: the files stay open between steps and are read again from
// their start (the engine overwrites them in place), and the buffers and tables keep their
// room, so a step costs two reads and no allocation.
class CStepResults {
public:
    // The largest node count a step may announce; more is taken as a broken notification.
    static constexpr int kMaxNodes = 10'000'000;
    static constexpr int kMaxNameLength = 255;

    CStepResults() = default;
    ~CStepResults();
    CStepResults(const CStepResults&) = delete;
    CStepResults& operator=(const CStepResults&) = delete;

    // False when the step must be skipped: a file missing or unreadable, a malformed line, a
    // node outside 0..nWParam, a name longer than kMaxNameLength. *pstrReason says which.
    bool Read(const QString& strRunFolder, int nWParam, QString* pstrReason = nullptr);
    // Closes the files; the next Read opens them by name again. Needed whenever the files
    // may have been removed or replaced (a new engine, the run files deleted).
    void CloseFiles();

    float Time() const { return m_fTime; }
    // Whether the step gives node n's voltage (node 0 is 0 V unless the file says else).
    bool IsKnown(int nNode) const;
    float Voltage(int nNode) const { return m_afVoltage[size_t(nNode)]; }
    int HighestNode() const { return int(m_afVoltage.size()) - 1; }
    // The first current named "v<id>#branch", any case; null when the file has none.
    const float* FindBranchCurrent(int nId) const;

    bool ParseVoltages(std::string_view text, int nWParam, QString* pstrReason);
    bool ParseCurrents(std::string_view text, QString* pstrReason);

private:
    struct SFile {
        int fd = -1;
        std::string strBytes;
    };
    static bool ReadFile(SFile& file, const QString& strPath);
    void KeepBranchCurrent(long long nId, float fAmps);

    float m_fTime = 0.0f;
    std::vector<float> m_afVoltage;
    // Currents of "v<id>#branch" by id: a dense table for the ids a netlist hands out,
    // valid where the stamp is this step's, and a map for anything else.
    std::vector<float> m_afBranch;
    std::vector<uint32_t> m_anBranchStamp;
    uint32_t m_nStamp = 0;
    std::size_t m_nDenseLimit = 0;
    std::unordered_map<long long, float> m_otherBranches;
    SFile m_voltageFile;
    SFile m_currentFile;
    QString m_strFolder;
};
