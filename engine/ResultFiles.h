#pragma once

#include "SpiceSession.h"

#include <cstdint>
#include <string>
#include <vector>

// temp.dat and amp.dat of one result step. temp.dat: "time = %e", then "%d,%e" for every
// node in ascending order; amp.dat: the name and the current of every branch vector, one
// per line. Both are written completely before the step is announced.
//
// The files stay open for the whole run and are overwritten in place, cut only when a step
// is shorter than the one before: reopening, O_TRUNC (ext4 flushes a file truncated to zero
// when it is closed) and a truncate at every step together cost ten times the writing.
class CResultFiles {
public:
    // The text of each value as the step before wrote it, by value index: most values of a
    // circuit at rest do not change from step to step, and formatting is the costly part.
    struct SNumberText {
        uint64_t nBits = 0;
        uint8_t nLength = 0; // 0: nothing kept yet
        char szText[31];
    };
    using CNumberTexts = std::vector<SNumberText>;

    explicit CResultFiles(const std::string& strRunFolder);
    ~CResultFiles();
    CResultFiles(const CResultFiles&) = delete;
    CResultFiles& operator=(const CResultFiles&) = delete;

    bool Write(const SVectorLayout& layout, const std::vector<double>& values,
               std::string& strError);

    const std::string& VoltageText() const { return m_strVoltages; }
    const std::string& CurrentText() const { return m_strCurrents; }

    // pTexts, when given, holds a text for every index of values.
    static void FormatVoltages(const SVectorLayout& layout, const std::vector<double>& values,
                               std::string& strOut, CNumberTexts* pTexts = nullptr);
    static void FormatCurrents(const SVectorLayout& layout, const std::vector<double>& values,
                               std::string& strOut, CNumberTexts* pTexts = nullptr);

private:
    struct SFile {
        std::string strPath;
        int fd = -1;
        long long nSize = -1; // unknown until the first step has cut the file
    };
    static bool WriteFile(SFile& file, const std::string& strText, std::string& strError);

    SFile m_voltageFile;
    SFile m_currentFile;
    std::string m_strVoltages;
    std::string m_strCurrents;
    CNumberTexts m_numberTexts;
};
