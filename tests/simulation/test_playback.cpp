/*
 * Checks how simulation results are read back into a circuit: each fixture test builds a circuit,
 * builds its netlist on the shared Netlist(), writes a voltage file temp.dat and a current file
 * amp.dat into the run folder by hand, and lets CVonnDoc::ReadResults apply them as one step.
 * Parts keep their state in m_fValue[2] and meter readings in m_fValue[3], and the tests check
 * these together with pictures and recorded sounds. In these tests a step returns 0 when a part
 * burns and 1 otherwise, rejected files included. The CStepResults tests drive the parser
 * directly: voltage lines are node,value after a time line, and current files give a branch name
 * followed by its value.
 */
#include "CircuitBuilder.h"
#include "Component.h"
#include "ComponentList.h"
#include "EngineProtocol.h"
#include "Netlist.h"
#include "ProgramState.h"
#include "ResultFiles.h"
#include "ScopeState.h"
#include "SoundRecorder.h"
#include "SoundService.h"
#include "VonnDoc.h"
#include "Wire.h"
#include "WireList.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// A circuit whose netlist is built, with result files written by hand.
class PlaybackTest : public ::testing::Test, public kest::test::CCircuitBuilder {
protected:
    // The run folder under the program folder holds the result files.
    void SetUp() override { ProgramState().InitProgramFolder(); }
    // Netlist() is shared between tests, so it is cleared and the run files deleted before the
    // next test starts.
    void TearDown() override {
        Netlist().Clear();
        CVonnDoc::DeleteRunFiles();
    }

    // The bytes stay local; later steps use only the node numbers and element lists.
    void Build() {
        Netlist().BuildElementList(m_doc);
        QByteArray bytes;
        ASSERT_EQ(Netlist().BuildNetlist(&bytes), 1);
    }
    // Node numbers of a component's first two terminals in the written netlist.
    std::pair<int, int> Nodes(const CComponent* pComp) {
        // Matches the element id BuildElementList stored in m_nIndex, first among written
        // elements, then instruments.
        for (const auto& e : Netlist().GetElementList())
            if (e->m_nId == pComp->m_nIndex)
                return {e->m_nNode[0], e->m_nNode[1]};
        for (const auto& e : Netlist().GetInstrumentList())
            if (e->m_nId == pComp->m_nIndex)
                return {e->m_nNode[0], e->m_nNode[1]};
        ADD_FAILURE() << "no element";
        return {0, 0};
    }
    // Writes one step: pComp's first terminal at 0 V, its second at fVolts.
    void WriteAcross(const CComponent* pComp, float fVolts, const QByteArray& currents = {}) {
        // Node a gets 0 V and node b fVolts, so a voltmeter on these nodes reads -fVolts.
        const auto [a, b] = Nodes(pComp);
        QByteArray text = "time = 1.000000e-04\n";
        text += QByteArray::number(a) + ",0\n";
        text += QByteArray::number(b) + "," + QByteArray::number(double(fVolts)) + "\n";
        WriteFiles(text, currents);
    }
    // WriteOnly truncates each file, so a step never sees the tail of a longer earlier file; the
    // current file closes when a leaves scope.
    void WriteFiles(const QByteArray& voltages, const QByteArray& currents) {
        const QString strFolder = ProgramState().RunFolder();
        QFile v(strFolder + QStringLiteral("/temp.dat"));
        ASSERT_TRUE(v.open(QIODevice::WriteOnly));
        v.write(voltages);
        v.close();
        QFile a(strFolder + QStringLiteral("/amp.dat"));
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write(currents);
    }
    // The node count is passed as wParam, the largest node number the voltage file may name.
    int Step() { return m_doc.ReadResults(Netlist().GetNodeCount(), 0); }

    kest::test::CSoundRecorder m_sound;
};

} // namespace

TEST_F(PlaybackTest, LampLightsBurnsAndStaysLit) {
    CComponent* pLamp = Loop({{3, 8}})[0]; // rated 1.8 W at 6 V
    pLamp->m_fValue[2] = 0.1f;
    Build();
    struct Case {
        float fVolts;
        float fState;
        int nAnswer;
    } cases[] = {
        {5.0f, 0.1f, 1}, // 0.833 of its rating: stays off
        {5.2f, 1.1f, 1}, // 0.866: lights
        {3.0f, 1.1f, 1}, // a lit lamp stays lit on less
        {7.0f, 2.1f, 0}, // burns out
        {6.0f, 2.1f, 1}, // and stays burnt
    };
    // Cases run in order on one lamp, each from the state the last left: the 3 V case needs the
    // lamp lit by 5.2 V.
    for (const Case& c : cases) {
        WriteAcross(pLamp, c.fVolts);
        EXPECT_EQ(Step(), c.nAnswer) << c.fVolts;
        EXPECT_EQ(pLamp->m_fValue[2], c.fState) << c.fVolts;
    }
    EXPECT_EQ(pLamp->PictureId(), 421);
    // Only one burn sound, though 6 V is applied again after burning.
    EXPECT_EQ(m_sound.m_events, std::vector<std::string>{"burn.wav"});
}

TEST_F(PlaybackTest, TwoFusesBlowTogetherAndNothingElseMovesThatStep) {
    auto parts = Loop({{3, 10}, {3, 10}, {3, 8}, {1, 2}});
    CComponent* pLamp = parts[2];
    CComponent* pMeter = parts[3];
    pMeter->m_fValue[3] = 1.5f;
    Build();
    // Voltage is given only across the first fuse's nodes, yet both fuses reach state 2.1 in this
    // step while the lamp and meter keep their values.
    WriteAcross(parts[0], 6.0f);
    EXPECT_EQ(Step(), 0);
    EXPECT_EQ(parts[0]->m_fValue[2], 2.1f);
    EXPECT_EQ(parts[1]->m_fValue[2], 2.1f);
    EXPECT_EQ(parts[0]->PictureId(), 427);
    EXPECT_EQ(pLamp->m_fValue[2], 0.0f);
    EXPECT_EQ(pMeter->m_fValue[3], 1.5f);
    EXPECT_EQ(m_sound.m_events, (std::vector<std::string>{"burn.wav", "burn.wav"}));
}

TEST_F(PlaybackTest, BellRingsStopsAndStaysQuietAfterItsFirstStop) {
    CComponent* pBell = Loop({{3, 12}})[0];
    Build();
    const float volts[] = {6, 6, 0, 6};
    const float states[] = {1.1f, 1.1f, 0.1f, 1.1f};
    for (int i = 0; i < 4; ++i) {
        // Voltages 6, 6, 0, 6 give on, on, off, on, yet the sounds hold only the first ring and
        // its stop.
        WriteAcross(pBell, volts[i]);
        EXPECT_EQ(Step(), 1);
        EXPECT_EQ(pBell->m_fValue[2], states[i]) << i;
    }
    EXPECT_EQ(pBell->PictureId(), 435);
    EXPECT_EQ(m_sound.m_events, (std::vector<std::string>{"bellring.wav looped", "stop"}));
}

TEST_F(PlaybackTest, MetersReadTheirBranchCurrentsAndVoltages) {
    auto parts = Loop({{1, 1}, {1, 3}, {1, 2}, {1, 4}});
    Build();
    // Names match in either case; the first ammeter entry, -0.025, wins over a later 9.0.
    const QByteArray ammeter = "V" + QByteArray::number(parts[0]->m_nIndex) + "#BRANCH";
    const QByteArray ohmmeter = "v" + QByteArray::number(parts[1]->m_nIndex) + "#branch";
    const QByteArray currents = "vother#branch\n1.0\n" + ammeter + "\n-2.500000e-02\n" + ammeter +
                                "\n9.0\n" + ohmmeter + "\n0.000000e+00\n";
    WriteAcross(parts[2], -4.5f, currents);
    EXPECT_EQ(Step(), 1);
    EXPECT_FLOAT_EQ(parts[0]->m_fValue[3], -0.025f); // the first matching name wins
    EXPECT_EQ(parts[1]->m_fValue[3], 999999.0f);     // no current: the cap
    EXPECT_FLOAT_EQ(parts[2]->m_fValue[3], 4.5f);    // V(T1) - V(T2)
    parts[3]->m_fValue[3] = 0.125f;
    WriteAcross(parts[2], 1.0f, ohmmeter + "\n2e-6\n");
    EXPECT_EQ(Step(), 1);
    // 0.5 is 1 / 2e-6 divided by a million.
    EXPECT_FLOAT_EQ(parts[1]->m_fValue[3], 0.5f);
    EXPECT_FLOAT_EQ(parts[0]->m_fValue[3], -0.025f); // not in the file: unchanged
    // Subtype 4 changes in neither step.
    EXPECT_EQ(parts[3]->m_fValue[3], 0.125f);
}

TEST_F(PlaybackTest, UnconnectedVoltmeterReadsZero) {
    auto parts = Loop({{3, 1}});
    // The meter's other terminal is unwired and the resistor has nothing else on it, so the
    // meter's nodes dangle and its 7 becomes 0.
    CComponent* pMeter = Add(1, 2);
    CComponent* pDangling = Add(3, 1);
    Wire(pMeter, 0, pDangling, 0);
    pMeter->m_fValue[3] = 7.0f;
    Build();
    WriteAcross(parts[0], 6.0f);
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(pMeter->m_fValue[3], 0.0f);
}

TEST_F(PlaybackTest, RunStartShowsHiddenReadingsAndUnticksUnconnectedScopeChannels) {
    auto parts = Loop({{1, 2}, {1, 5}}); // the oscilloscope's input 2 stays unconnected
    CComponent* pMeter = parts[0];
    CComponent* pScope = parts[1];
    pScope->CreateScope();
    CScopeState& s = *pScope->m_pScope;
    pMeter->m_bShowValue = 0; // hidden by a click in the last run
    s.AddSample(0, 1.0f, 1.0f);
    s.AddSample(0.001f, 2.0f, 1.0f);
    Build();
    // Hidden readings show again, channel 1 stays ticked, unconnected channel 2 is unticked, and
    // samples and reading text are emptied.
    m_doc.ResetIndicators();
    EXPECT_EQ(pMeter->m_bShowValue, 1);
    EXPECT_EQ(s.m_bShow1, 1);
    EXPECT_EQ(s.m_bShow2, 0);
    EXPECT_EQ(s.m_nSamples, 0);
    EXPECT_EQ(s.m_bReset, 1);
    EXPECT_EQ(s.m_strReading1, QString());
}

TEST_F(PlaybackTest, BadResultFilesSkipTheStepWithoutTouchingAnything) {
    CComponent* pLamp = Loop({{3, 8}})[0];
    pLamp->m_fValue[2] = 0.1f;
    Build();
    // good puts 9 V across the lamp, enough to burn it as the last step shows; most cases carry
    // this text, so a lamp still at 0.1 proves the whole step was skipped.
    const auto [a, b] = Nodes(pLamp);
    const QByteArray good =
        "time = 1e-4\n" + QByteArray::number(a) + ",0\n" + QByteArray::number(b) + ",9.0\n";
    const int n = Netlist().GetNodeCount();
    struct Case {
        const char* pszWhat;
        QByteArray voltages;
        QByteArray currents;
        int nWParam;
    } cases[] = {
        {"no time line", QByteArray::number(a) + ",0\n" + QByteArray::number(b) + ",9\n", "", n},
        {"malformed line", good + "3;1.0\n", "", n},
        {"garbage number", good + "1,abc\n", "", n},
        {"node beyond wParam", good + QByteArray::number(n + 1) + ",1\n", "", n},
        {"negative node", good + "-1,1\n", "", n},
        {"huge node", good + "99999999999999999999,1\n", "", n},
        {"negative wParam", good, "", -1},
        {"absurd wParam", good, "", 2'000'000'000},
        {"name without current", good, "v1#branch\n", n},
        {"current not a number", good, "v1#branch\nnan\n", n},
        {"name too long", good, QByteArray(300, 'v') + "\n1.0\n", n},
    };
    for (const Case& c : cases) {
        WriteFiles(c.voltages, c.currents);
        EXPECT_EQ(m_doc.ReadResults(c.nWParam, 0), 1) << c.pszWhat;
        EXPECT_EQ(pLamp->m_fValue[2], 0.1f) << c.pszWhat;
    }
    CVonnDoc::DeleteRunFiles();
    EXPECT_EQ(Step(), 1); // files missing
    EXPECT_EQ(pLamp->m_fValue[2], 0.1f);
    WriteFiles(good, "");
    EXPECT_EQ(Step(), 0); // the same step, well formed, burns the lamp
}

// CRLF ends, blank lines and a space before a value are accepted; node 0 is known at 0 V.
TEST(StepResults, ReadsEveryNumberForm) {
    CStepResults step;
    ASSERT_TRUE(step.ParseVoltages("time = 2.5e-3\r\n1,1.5\r\n2, -3\r\n\r\n3,4.000000e+000\r\n", 3,
                                   nullptr));
    EXPECT_FLOAT_EQ(step.Time(), 0.0025f);
    EXPECT_TRUE(step.IsKnown(0));
    EXPECT_EQ(step.Voltage(0), 0.0f);
    EXPECT_FLOAT_EQ(step.Voltage(2), -3.0f);
    EXPECT_FLOAT_EQ(step.Voltage(3), 4.0f);
    // A new parse forgets nodes the last one set; nodes past the count or below 0 are unknown.
    ASSERT_TRUE(step.ParseVoltages("time = 0\n1,1\n", 3, nullptr));
    EXPECT_FALSE(step.IsKnown(2));
    EXPECT_FALSE(step.IsKnown(4));
    EXPECT_FALSE(step.IsKnown(-1));
    // A name not of branch form, x, is passed over.
    ASSERT_TRUE(step.ParseCurrents("V12#Branch\n1e-3\nx\n2\n", nullptr));
    ASSERT_NE(step.FindBranchCurrent(12), nullptr);
    EXPECT_FLOAT_EQ(*step.FindBranchCurrent(12), 0.001f);
    EXPECT_EQ(step.FindBranchCurrent(1), nullptr);
}

// The engine's "%e" texts take a quicker road than other number forms; every text must still
// give the float the C library's own reading gives, at the edges of that road too.
TEST(StepResults, EngineNumbersReadAsTheCLibraryReadsThem) {
    // Edge values include both zeros, the ends of the float range and values too small for a
    // float.
    std::vector<double> values = {0.0,   -0.0, 1.0,     -1.0, 9.999999e22, 1e-16, 1.5e-17,
                                  1e-23, 1e22, 1.2e-38, 3e38, -2.5e-300,   0.1,   1e-7};
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> exponent(-40.0, 38.0);
    for (int i = 0; i < 20000; ++i)
        values.push_back((i % 2 ? -1.0 : 1.0) * std::pow(10.0, exponent(random)));
    const char* const formats[] = {"%e", "%.3e", "%.14e", "%.16e", "%E", "%g", "%.10f"};
    for (const char* pszFormat : formats) {
        std::string strText = "time = 0\n";
        std::vector<float> expected;
        char szNumber[512];
        for (std::size_t i = 0; i < values.size(); ++i) {
            std::snprintf(szNumber, sizeof szNumber, pszFormat, values[i]);
            // The expected float is strtod's double rounded to float; texts beyond float range are
            // left out.
            const double d = std::strtod(szNumber, nullptr);
            if (!std::isfinite(d) || std::fabs(d) > 3.0e38)
                continue;
            expected.push_back(float(d));
            // Lines are numbered 1, 2, ... in order, matching the count passed to the parser.
            strText += std::to_string(expected.size()) + "," + szNumber + "\n";
        }
        CStepResults step;
        ASSERT_TRUE(step.ParseVoltages(strText, int(expected.size()), nullptr)) << pszFormat;
        for (std::size_t n = 1; n <= expected.size(); ++n) {
            const float f = step.Voltage(int(n));
            // Bit for bit: a negative zero stays negative.
            ASSERT_EQ(std::memcmp(&f, &expected[n - 1], sizeof f), 0)
                << pszFormat << " node " << n << ": " << f << " instead of " << expected[n - 1];
        }
    }
}

TEST(StepResults, BranchCurrentsAreFoundByIdWithTheFirstMatchingNameInAnyCase) {
    CStepResults step;
    // The file mixes one id in two cases, a leading zero, a plus sign, ids beyond int range, an
    // inductor branch and a negative id.
    ASSERT_TRUE(step.ParseCurrents("v7#branch\n1\nV7#BRANCH\n2\nv07#branch\n3\nv8#branch\n4\n"
                                   "v+9#branch\n5\nv9#Branch\n6\nv99999999999#branch\n7\n"
                                   "v2000000000#branch\n8\nl1#branch\n9\nv-1#branch\n10\n",
                                   nullptr));
    struct SCase {
        int nId;
        float fAmps; // 0: not found
    } cases[] = {
        {7, 1},          // the first of two names that match
        {8, 4},          //
        {9, 6},          // "v+9" and "v07" are not the names of 9 and 7
        {2000000000, 8}, // far beyond the ids a netlist hands out
        {-1, 10},        //
        {1, 0},          // an inductor's branch is no meter's
        {0, 0},
    };
    for (const SCase& c : cases) {
        const float* pAmps = step.FindBranchCurrent(c.nId);
        if (c.fAmps == 0) {
            EXPECT_EQ(pAmps, nullptr) << c.nId;
        } else {
            ASSERT_NE(pAmps, nullptr) << c.nId;
            EXPECT_EQ(*pAmps, c.fAmps) << c.nId;
        }
    }
    // The next step knows only its own names.
    ASSERT_TRUE(step.ParseCurrents("v8#branch 5", nullptr));
    EXPECT_EQ(step.FindBranchCurrent(7), nullptr);
    EXPECT_EQ(step.FindBranchCurrent(2000000000), nullptr);
    ASSERT_NE(step.FindBranchCurrent(8), nullptr);
    EXPECT_EQ(*step.FindBranchCurrent(8), 5.0f);
}

TEST_F(PlaybackTest, ResultFilesAreReadWholeWhetherTheyGrowOrShrinkBetweenSteps) {
    CComponent* pMeter = Loop({{1, 2}})[0];
    Build();
    const auto [a, b] = Nodes(pMeter);
    // Padding lines repeat node a's voltage; the last line carries the reading.
    auto voltages = [a = a, b = b](float fVolts, int nPadding) {
        QByteArray text = "time = 1.000000e-04\n";
        for (int i = 0; i < nPadding; ++i)
            text += QByteArray::number(a) + ",0.000000e+00\n";
        return text + QByteArray::number(b) + "," + QByteArray::number(double(fVolts)) + "\n";
    };
    // File sizes jump from 2000 padding lines to none, to 20000 and to one; each step must still
    // take its reading from the last line.
    const std::pair<float, int> steps[] = {{1.5f, 2000}, {-2.0f, 0}, {4.0f, 20000}, {0.25f, 1}};
    for (const auto& [fVolts, nPadding] : steps) {
        WriteFiles(voltages(fVolts, nPadding), "");
        EXPECT_EQ(Step(), 1);
        EXPECT_EQ(pMeter->m_fValue[3], -fVolts) << nPadding; // V(T1) - V(T2)
    }
}
