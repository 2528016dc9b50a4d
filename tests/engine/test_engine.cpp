/*
 * Tests the simulation engine in two ways: as units (the byte encoding of notifications and
 * answers, command-line and pacing options, %e-exact number formatting of the result files,
 * netlist cleaning) and as whole engine processes driven through CEngineHarness. A run writes a
 * netlist, starts the engine and reads one notification per simulated step. It then reads the
 * voltages and currents the engine wrote to temp.dat and amp.dat and answers 1 for the next step
 * or 0 to stop. The fixture holds one harness and the last notification, and its helpers keep that
 * order of calls. Tests that need several engines build a fresh harness for each case.
 */
#include "EngineHarness.h"
#include "EngineOptions.h"
#include "EngineProtocol.h"
#include "NetlistInput.h"
#include "ResultFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <limits>
#include <random>
#include <set>
#include <unistd.h>

namespace {

using EStatus = CEngineHarness::EStatus;

const std::vector<std::string> kWorkedExample1 = {"V3 0 3 3.000000", "R4 0 2 1.000000e+000",
                                                  "R5 2 3 2.000000e+001"};
const std::vector<std::string> kWorkedExample2 = {"V3 0 3 3.000000", "R5 2 3 1.000000e+000",
                                                  "V4 0 2 0.000000"};

class EngineTest : public ::testing::Test {
protected:
    // On any failure the engine's log is printed, so the reason ngspice or the engine gave appears
    // next to the failed assertion.
    void TearDown() override {
        if (HasFailure())
            std::cerr << "---- engine log ----\n" << m_engine.Log() << "--------------------\n";
    }

    // Starts the engine on the netlist and takes the first notification.
    void StartOn(const std::string& strNetlist,
                 const std::vector<std::string>& options = {"--fast"}) {
        // The netlist must be written before Start: a start without it ends with exit code 1 and a
        // message naming kest.cir, as BadStartsAreRefusedBeforeAnyStep checks.
        m_engine.WriteNetlist(strNetlist);
        // An ASSERT here returns only from this helper, which is why every caller wraps StartOn in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(m_engine.Start(options));
        ASSERT_EQ(m_engine.ReadNotification(m_note), EStatus::Record);
        ASSERT_EQ(m_note.nMessage, CEngineProtocol::kResultMessage);
        // The first record must be the result message with lParam 0. Its wParam is checked by
        // callers and in these tests equals the highest node number of the netlist: 3, 4 and 46.
        ASSERT_EQ(m_note.nLParam, 0);
    }

    // Finds one branch current by name, such as "v3#branch", in the list read from amp.dat. On a
    // failed read or an absent name it records a failure showing the file and returns NaN, so any
    // EXPECT_NEAR on the result fails too.
    double Current(const std::string& strName) {
        std::vector<std::pair<std::string, double>> currents;
        EXPECT_TRUE(m_engine.ReadCurrents(currents)) << m_engine.ReadRunFile("amp.dat");
        for (const auto& [strFound, fAmps] : currents) {
            if (strFound == strName)
                return fAmps;
        }
        ADD_FAILURE() << strName << " not in amp.dat:\n" << m_engine.ReadRunFile("amp.dat");
        return NAN;
    }

    // Answers 0 and expects the engine to end without another notification.
    void StopAndExpectExit() {
        // An answer of 0 asks the engine to stop. It must then close the socket without another
        // record, so the next read sees end of file, and exit with status 0.
        ASSERT_TRUE(m_engine.Answer(0));
        SEngineNotification note;
        EXPECT_EQ(m_engine.ReadNotification(note), EStatus::EndOfFile);
        EXPECT_EQ(m_engine.WaitExit(), 0);
    }

    CEngineHarness m_engine;
    SEngineNotification m_note;
};

TEST(EngineEnvironment, NgspiceAndItsCodeModelsAreInstalled) {
    // The engine starts ngspice with its init script, which loads the code models; a machine
    // without them must fail here rather than skip the engine's tests.
    for (const char* pszPath :
         {"/usr/share/ngspice/scripts/spinit", "/usr/lib/x86_64-linux-gnu/ngspice/analog.cm",
          "/usr/lib/x86_64-linux-gnu/ngspice/spice2poly.cm"})
        EXPECT_TRUE(std::filesystem::exists(pszPath)) << pszPath << " is missing: install ngspice";
}

TEST(EngineProtocol, RecordsAreLittleEndianFieldByField) {
    // The expected 12 bytes are three four-byte fields (message, wParam, lParam), each written
    // lowest byte first. So the wParam 0x01020304 appears as 04 03 02 01 and the zero lParam as
    // four zero bytes.
    const auto note = CEngineProtocol::EncodeNotification(0x01020304);
    const CEngineProtocol::NotificationBytes expected = {0x01, 0x04, 0, 0, 0x04, 0x03,
                                                         0x02, 0x01, 0, 0, 0,    0};
    EXPECT_EQ(note, expected);
    const SEngineNotification decoded = CEngineProtocol::DecodeNotification(note);
    EXPECT_EQ(decoded.nMessage, 1025);
    EXPECT_EQ(decoded.nWParam, 0x01020304);
    EXPECT_EQ(decoded.nLParam, 0);
    // Answers are four bytes: a negative value survives the round trip and 1 is written as 01 00
    // 00 00.
    EXPECT_EQ(CEngineProtocol::DecodeAnswer(CEngineProtocol::EncodeAnswer(-2)), -2);
    const CEngineProtocol::AnswerBytes one = {1, 0, 0, 0};
    EXPECT_EQ(CEngineProtocol::EncodeAnswer(1), one);
    // The engine is started with "1", the socket descriptor and the run folder, the same shape
    // CEngineOptions::Parse accepts in the next test.
    EXPECT_EQ(CEngineProtocol::EngineArguments(7, "/run/x"),
              (std::vector<std::string>{"1", "7", "/run/x"}));
}

TEST(EngineOptions, CommandLineAndPacing) {
    struct SCase {
        std::vector<const char*> args; // after the program name
        // A pacing value passed to Parse besides the arguments, nullptr meaning none: "fast" acts
        // like --fast and a number like --rate, while an explicit --rate overrides it.
        const char* pszEnv;
        bool bOk;
        // Expected steps per second; 0 means unpaced, as --fast gives.
        int nRate;
        bool bVerbose;
    };
    // Refused cases: an unknown pacing word, a rate of 0 or 2000000, --rate without a value, a
    // negative or non-numeric descriptor, a first argument other than "1", an empty run folder and
    // a missing one.
    const SCase cases[] = {
        {{"1", "5", "/run"}, nullptr, true, CEngineProtocol::kDefaultRate, false},
        {{"1", "5", "/run", "--fast"}, nullptr, true, 0, false},
        {{"1", "5", "/run", "--rate", "250", "--verbose"}, nullptr, true, 250, true},
        {{"1", "5", "/run"}, "fast", true, 0, false},
        {{"1", "5", "/run"}, "30", true, 30, false},
        {{"1", "5", "/run", "--rate", "7"}, "fast", true, 7, false}, // the option wins
        {{"1", "5", "/run"}, "slow", false, 0, false},
        {{"1", "5", "/run", "--rate", "0"}, nullptr, false, 0, false},
        {{"1", "5", "/run", "--rate", "2000000"}, nullptr, false, 0, false},
        {{"1", "5", "/run", "--rate"}, nullptr, false, 0, false},
        {{"1", "-5", "/run"}, nullptr, false, 0, false},
        {{"1", "5x", "/run"}, nullptr, false, 0, false},
        {{"0", "5", "/run"}, nullptr, false, 0, false},
        {{"1", "5", ""}, nullptr, false, 0, false},
        {{"1", "5"}, nullptr, false, 0, false},
    };
    for (const SCase& c : cases) {
        std::vector<const char*> argv = {"engine"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        CEngineOptions options;
        std::string strError;
        const bool bOk =
            options.Parse(static_cast<int>(argv.size()), argv.data(), c.pszEnv, strError);
        const std::string strCase = ::testing::PrintToString(c.args);
        ASSERT_EQ(bOk, c.bOk) << strCase << " " << strError;
        // Every refusal must say why in strError.
        if (!bOk) {
            EXPECT_FALSE(strError.empty()) << strCase;
            continue;
        }
        // All accepted cases use descriptor 5 and folder "/run", so only the rate and verbosity
        // vary between them.
        EXPECT_EQ(options.m_nSocketFd, 5) << strCase;
        EXPECT_EQ(options.m_strRunFolder, "/run") << strCase;
        EXPECT_EQ(options.m_nRate, c.nRate) << strCase;
        EXPECT_EQ(options.m_bVerbose, c.bVerbose) << strCase;
    }
}

TEST(EngineResultFiles, NumbersAreWrittenExactlyAsPrintfWritesThem) {
    // Halfway cases, the smallest and largest doubles, three-digit exponents, signed zeros
    // and what is not a number, then random bit patterns over the whole range.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  -3.0,
                                  0.1,
                                  2.5e-3,
                                  1.0000005,
                                  1.0000015,
                                  9.9999995e-5,
                                  9.9999994999e-5,
                                  999999.5,
                                  0.5e-6,
                                  1e-300,
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::max(),
                                  -std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    // The fixed seed 15 gives the same random values on every run, so a failure repeats.
    std::mt19937_64 random(15);
    for (int i = 0; i < 20000; ++i) {
        const uint64_t nBits = random();
        double f = 0;
        std::memcpy(&f, &nBits, sizeof f);
        // Random bit patterns that are infinities or NaNs are dropped; the explicit entries above
        // already cover them.
        if (std::isfinite(f))
            values.push_back(f);
    }
    // Index 0 of values is the time. Every later value i is both node i's voltage and branch i's
    // current, so each value is checked in both files.
    SVectorLayout layout;
    layout.nTimeIndex = 0;
    for (std::size_t i = 1; i < values.size(); ++i) {
        layout.nodes.emplace_back(int(i * 7919 % 2000003), int(i));
        layout.branches.emplace_back("v" + std::to_string(i) + "#branch", int(i));
    }
    // The reference text is what snprintf writes with %e, in layout order: "time = ..." then
    // "node,value" lines for voltages, and the branch name followed by its value for currents.
    auto printed = [&layout](const std::vector<double>& numbers) {
        std::string strVoltages;
        std::string strCurrents;
        char szLine[128];
        std::snprintf(szLine, sizeof szLine, "time = %e\n", numbers[0]);
        strVoltages += szLine;
        for (const auto& [nNode, nIndex] : layout.nodes) {
            std::snprintf(szLine, sizeof szLine, "%d,%e\n", nNode, numbers[std::size_t(nIndex)]);
            strVoltages += szLine;
        }
        for (const auto& [strName, nIndex] : layout.branches) {
            std::snprintf(szLine, sizeof szLine, "%s\n%e\n", strName.c_str(),
                          numbers[std::size_t(nIndex)]);
            strCurrents += szLine;
        }
        return std::pair(strVoltages, strCurrents);
    };
    // Only the first difference is shown: the texts are long.
    auto firstDifference = [](const std::string& a, const std::string& b) {
        const auto [pa, pb] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
        if (pa == a.end() && pb == b.end())
            return std::string();
        // Backs up to the newline before the first differing character so the excerpt starts at a
        // line. Both texts are equal up to there, so the same offset also fits b.
        const std::size_t n = std::size_t(pa - a.begin());
        const std::size_t nFrom = a.rfind('\n', n) == std::string::npos ? 0 : a.rfind('\n', n);
        return a.substr(nFrom, 60) + " | " + b.substr(nFrom, 60);
    };
    // Formatted afresh, then through kept texts over two steps: the second step changes every
    // other value, a zero into a negative zero among them, so that a kept text is reused only
    // for the very same value.
    std::vector<double> next = values;
    // Even positions take their right neighbour, and a last position with none takes its own
    // negation. values[0] is 0.0 and values[1] is -0.0, so next[0] becomes -0.0. Because 0.0 ==
    // -0.0 compares equal, a kept text chosen by comparing values would print 0.000000e+00 where
    // -0.000000e+00 is expected.
    for (std::size_t i = 0; i < next.size(); i += 2)
        next[i] = i + 1 < next.size() ? next[i + 1] : -next[i];
    CResultFiles::CNumberTexts texts(values.size());
    // Pass 0 formats without kept texts and pass 1 fills them from values. Pass 2 must replace the
    // half that changed, and pass 3 repeats next so that every kept text is reused.
    for (int nPass = 0; nPass < 4; ++nPass) {
        const std::vector<double>& numbers = nPass < 2 ? values : next;
        CResultFiles::CNumberTexts* pTexts = nPass == 0 ? nullptr : &texts;
        std::string strVoltages;
        std::string strCurrents;
        CResultFiles::FormatVoltages(layout, numbers, strVoltages, pTexts);
        CResultFiles::FormatCurrents(layout, numbers, strCurrents, pTexts);
        const auto [strExpectedVoltages, strExpectedCurrents] = printed(numbers);
        EXPECT_EQ(firstDifference(strVoltages, strExpectedVoltages), "") << "pass " << nPass;
        EXPECT_EQ(firstDifference(strCurrents, strExpectedCurrents), "") << "pass " << nPass;
    }
}

TEST(EngineNetlistInput, DropsCrAndLeadingBlankLinesAndAddsSaveNoneBeforeEnd) {
    struct SCase {
        std::string strText;
        std::vector<std::string> expected;
        double fStep;
        double fStart;
    };
    // CRs, leading empty lines and whitespace-only lines are dropped. ".save none" goes before the
    // first ".end" after the title, matched whatever its case or trailing spaces, and later lines
    // are kept. Without one, ".save none" and ".end" are appended. The first line stays the title
    // even if it reads ".end". Step and start are the first and third .tran values with SPICE
    // suffixes: 0.1ms gives 1e-4, 10u gives 1e-5 and 2.5Meg gives 2.5e6. A missing or unreadable
    // .tran gives 0.
    const SCase cases[] = {
        {"\r\nTitle\r\n.tran 0.1ms 600s 0 0.1ms\r\nR1 1 0 1\r\n.end",
         {"Title", ".tran 0.1ms 600s 0 0.1ms", "R1 1 0 1", ".save none", ".end"},
         1e-4,
         0.0},
        {"\n\n  \nTitle\n.TRAN 10u 1 2.5Meg\n.END  \nafter",
         {"Title", ".TRAN 10u 1 2.5Meg", ".save none", ".END  ", "after"},
         1e-5,
         2.5e6},
        {"Title\r\nR1 1 0 1", {"Title", "R1 1 0 1", ".save none", ".end"}, 0.0, 0.0},
        {".end\r\n.tran x 1\r\nR1 1 0 1",
         {".end", ".tran x 1", "R1 1 0 1", ".save none", ".end"},
         0.0,
         0.0},
    };
    for (const SCase& c : cases) {
        CNetlistInput input;
        std::string strError;
        ASSERT_TRUE(input.SetText(c.strText, strError)) << strError;
        EXPECT_EQ(input.Lines(), c.expected) << c.strText;
        EXPECT_DOUBLE_EQ(input.StepSeconds(), c.fStep) << c.strText;
        EXPECT_DOUBLE_EQ(input.StartSeconds(), c.fStart) << c.strText;
    }
    CNetlistInput input;
    std::string strError;
    // Text of only blank lines is refused, and so is an embedded NUL: the explicit length 13 keeps
    // the '\0' and the 'x' after it in the string.
    EXPECT_FALSE(input.SetText("\r\n\r\n", strError));
    EXPECT_FALSE(input.SetText(std::string("T\r\nR1 1 0 1\0x", 13), strError));
}

TEST_F(EngineTest, WorkedExampleOneGivesThreeVoltsOverTwentyOneOhms) {
    ASSERT_NO_FATAL_FAILURE(StartOn(WorkbenchNetlist(kWorkedExample1)));
    EXPECT_EQ(m_note.nWParam, 3);

    // temp.dat must start with the time line of step 0.
    const std::string strVoltages = m_engine.ReadRunFile("temp.dat");
    EXPECT_EQ(strVoltages.rfind("time = 0.000000e+00\n", 0), 0u) << strVoltages;
    SVoltageStep step;
    ASSERT_TRUE(m_engine.ReadVoltages(step)) << strVoltages;
    // Voltages are listed for nodes 2 and 3 in that order; node 0 is not listed.
    EXPECT_EQ(step.order, (std::vector<int>{2, 3}));
    // The 3 V drive 1 ohm (R4) and 20 ohm (R5) in series, so I = 3/21 ≈ 0.142857 A. V3 0 3 puts
    // node 3 at -3 V and node 2 at -I·1 ≈ -0.142857 V. The source's branch current is -I because
    // the current leaves its positive terminal.
    const double fCurrent = 3.0 / 21.0;
    EXPECT_NEAR(step.voltages[3], -3.0, 1e-6);
    EXPECT_NEAR(step.voltages[2], -fCurrent * 1.0, 1e-6); // across the 1 ohm resistor
    // amp.dat must start with the battery's branch name, in lower case.
    EXPECT_EQ(m_engine.ReadRunFile("amp.dat").rfind("v3#branch\n", 0), 0u);
    EXPECT_NEAR(Current("v3#branch"), -fCurrent, 1e-6);

    // One step per 0.1 ms of simulated time, the same values at every step.
    for (int k = 1; k <= 50; ++k) {
        // Each answer of 1 must bring a record whose time is k × 0.1 ms, with the circuit
        // unchanged.
        ASSERT_TRUE(m_engine.Answer(1));
        ASSERT_EQ(m_engine.ReadNotification(m_note), EStatus::Record) << "step " << k;
        ASSERT_TRUE(m_engine.ReadVoltages(step));
        ASSERT_NEAR(step.fTime, k * 1e-4, 1e-9) << "step " << k;
        ASSERT_NEAR(step.voltages[3], -3.0, 1e-6);
    }
    EXPECT_NEAR(Current("v3#branch"), -fCurrent, 1e-6);
    StopAndExpectExit();
}

TEST_F(EngineTest, WorkedExampleTwoReportsTheAmmeterCurrent) {
    ASSERT_NO_FATAL_FAILURE(StartOn(WorkbenchNetlist(kWorkedExample2)));
    EXPECT_EQ(m_note.nWParam, 3);
    // 3 V over 1 ohm: 3 A flow out of the battery's node 0 terminal through the 0 V source.
    EXPECT_NEAR(Current("v4#branch"), 3.0, 1e-6);
    // The same 3 A enters the battery's negative side, so its branch current is -3 A.
    EXPECT_NEAR(Current("v3#branch"), -3.0, 1e-6);
    SVoltageStep step;
    ASSERT_TRUE(m_engine.ReadVoltages(step));
    // The 0 V source holds node 2 at node 0's potential.
    EXPECT_NEAR(step.voltages[2], 0.0, 1e-9);
    StopAndExpectExit();
}

TEST_F(EngineTest, DividerAndSineSourceFollowTheSimulatedTime) {
    // A 10 V divider read by a voltmeter's 1e12 ohm stand-in, and a 5 V 50 Hz sine source
    // across 1 kohm in a second sub-circuit tied to node 0 by 0.123 ohm.
    const std::vector<std::string> elements = {
        "V1 0 1 1.000000e+001",
        "R2 1 2 1.000000e+003",
        "R3 2 0 3.000000e+003",
        "R4 2 0 1.000000e+012",
        "******** Another circuit : connected by a single resist",
        "Ra1 0 3 0.123000",
        "V5 4 3 SIN(0 5.000000 50.000000)",
        "R6 4 3 1.000000e+003"};
    // V1 0 1 puts node 1 at -10 V. Node 2 is -10·3000/4000 = -7.5 V, and the 1e12 ohm load shifts
    // it far less than the 1e-5 tolerance. The highest node number is 4.
    ASSERT_NO_FATAL_FAILURE(StartOn(WorkbenchNetlist(elements)));
    EXPECT_EQ(m_note.nWParam, 4);
    // 61 records cover 0 to 6 ms.
    for (int k = 0; k <= 60; ++k) {
        SVoltageStep step;
        ASSERT_TRUE(m_engine.ReadVoltages(step));
        ASSERT_NEAR(step.fTime, k * 1e-4, 1e-9);
        ASSERT_NEAR(step.voltages[1], -10.0, 1e-6);
        ASSERT_NEAR(step.voltages[2], -7.5, 1e-5);
        const double fSine = 5.0 * std::sin(2.0 * M_PI * 50.0 * step.fTime);
        // The sine source fixes node 4 only relative to node 3, so the difference is compared with
        // 5·sin(2π·50·t). At t = 5 ms that is 5 V.
        ASSERT_NEAR(step.voltages[4] - step.voltages[3], fSine, 2e-3) << "t = " << step.fTime;
        ASSERT_TRUE(m_engine.Answer(1));
        ASSERT_EQ(m_engine.ReadNotification(m_note), EStatus::Record);
    }
    StopAndExpectExit();
}

TEST_F(EngineTest, EveryKindOfElementLineRunsAndGivesSensibleValues) {
    // One of each line the workbench writes: transistors, JFET, MOSFET, capacitor, Zener with
    // its model text, diode, inductor, a transformer whose secondary is a second sub-circuit,
    // square and triangle generators and an amplifier.
    const std::vector<std::string> elements = {
        "V1 1 0 9.000000",
        "Q2 3 4 0 QMOD2",
        ".model QMOD2 NPN(BF=100.000000 rb=100 tf=0.1ns cdc=2pf)",
        "R3 1 3 1.000000e+003",
        "R4 1 4 1.000000e+005",
        "Q5 6 7 1 QMOD5",
        ".model QMOD5 PNP(BF=100.000000 rb=100 tf=0.1ns cdc=2pf)",
        "R6 6 0 1.000000e+003",
        "R7 7 0 1.000000e+005",
        "J8 9 0 0 JMOD8",
        ".model JMOD8 NJF(BF=100.000000)",
        "R9 1 9 1.000000e+003",
        "M10 11 12 0 0 MMOD10",
        ".model MMOD10 NMOS(BF=100.000000)",
        "R11 1 11 1.000000e+003",
        "R12 1 12 1.000000e+003",
        "C13 14 0 1.000000e-005",
        "R14 1 14 1.000000e+003",
        "D15 0 16 D1N751",
        ".model D1N751\tD(Is=1.004f Rs=.5875 Ikf=0 N=1 Xti=3 Eg=1.11 Cjo=160p M=.5484",
        "+\t\tVj=.75 Fc=.5 Isr=1.8n Nr=2 Bv=5.1 Ibv=27.721m Nbv=1.1779",
        "+\t\tIbvl=1.1646m Nbvl=21.894 Tbv1=176.47u)",
        "*\t\tVz = 5.1 @ 20mA, Zz = 175 @ 1mA, Zz = 8.2 @ 5mA, Zz = 2.2 @ 20mA",
        "R16 1 16 1.000000e+003",
        "D17 1 18 D1N3493 OFF",
        "R18 18 0 1.000000e+003",
        "L19 1 20 2.000000e-002",
        "R20 20 0 1.000000e+001",
        "V24 24 0 SIN(0 10.000000 50.000000)",
        "L21K1 40 41 1.000000",
        "R11L21K1 40 24 0.000500",
        "R12L21K1 41 0 0.000500",
        "V30 31 0 PULSE(5.000000 0 0 0 0 0.000500s 0.001000s)",
        "R31 31 0 1.000000e+003",
        "V32 33 0 PULSE(0 5.000000 0 0.000500s 0.000495s 1ns 0.001000s)",
        "R33 33 0 1.000000e+003",
        "Va34p 45 0 15",
        "Va34n 46 0 -15",
        "X34 37 38 45 46 39 AD",
        "R37 37 0 1.000000e+003",
        "V38 38 0 SIN(0 0.100000 1000.000000)",
        "R39 39 0 1.000000e+004",
        "R40 39 37 1.000000e+004",
        "******** Another circuit : connected by a single resist",
        "Ra1 0 28 0.123000",
        "L21K2 42 43 4.000000",
        "R21L21K2 42 27 0.000500",
        "R22L21K2 43 28 0.000500",
        "R29 27 28 1.000000e+002",
        "K21 L21K1 L21K2 0.990000"};
    ASSERT_NO_FATAL_FAILURE(StartOn(WorkbenchNetlist(elements)));
    EXPECT_EQ(m_note.nWParam, 46);
    double fPeak = 0.0;
    // 400 steps of 0.1 ms make 40 ms.
    for (int k = 0; k < 400; ++k) { // two periods of 50 Hz
        SVoltageStep step;
        ASSERT_TRUE(m_engine.ReadVoltages(step));
        // D15 is reverse-biased from node 0 to node 16, fed from 9 V through 1 kohm, so it sits
        // near the Bv=5.1 of its model.
        ASSERT_NEAR(step.voltages[16], 5.04, 0.1) << "the Zener holds its voltage";
        // Va34p and Va34n hold the amplifier's supply nodes at +15 V and -15 V.
        ASSERT_NEAR(step.voltages[45], 15.0, 1e-6);
        ASSERT_NEAR(step.voltages[46], -15.0, 1e-6);
        // The secondary's voltage is read across R29, between nodes 27 and 28.
        fPeak = std::max(fPeak, std::fabs(step.voltages[27] - step.voltages[28]));
        ASSERT_TRUE(m_engine.Answer(1));
        ASSERT_EQ(m_engine.ReadNotification(m_note), EStatus::Record);
    }
    // Turns ratio 2 (inductance ratio 4) on a 10 V peak primary, lightly loaded.
    EXPECT_GT(fPeak, 17.0);
    // An ideal transformer gives 2 × 10 = 20 V peak. Coupling 0.99, the 0.0005 ohm winding
    // resistors and the 100 ohm load keep it a little below, and 20.5 allows 0.5 V above.
    EXPECT_LT(fPeak, 20.5);
    // L19's time constant is 0.02 H / 10 ohm = 2 ms, so after 40 ms the current has settled at its
    // steady value.
    EXPECT_NEAR(Current("l19#branch"), 0.9, 1e-3); // 9 V over 10 ohm through the inductor
    StopAndExpectExit();
}

TEST_F(EngineTest, EndOfTheAnalysisEndsTheEngine) {
    // This analysis stops at 1 ms, unlike the run length the other tests rely on.
    m_engine.WriteNetlist(WorkbenchNetlist(kWorkedExample1, ".tran 0.1ms 1ms 0 0.1ms"));
    ASSERT_TRUE(m_engine.Start());
    int nSteps = 0;
    for (;;) {
        const EStatus status = m_engine.ReadNotification(m_note);
        // After the last record is answered, the engine must close the socket, which reads as end
        // of file.
        if (status != EStatus::Record) {
            EXPECT_EQ(status, EStatus::EndOfFile);
            break;
        }
        ++nSteps;
        ASSERT_TRUE(m_engine.Answer(1));
    }
    EXPECT_EQ(nSteps, 11); // 0, 0.1 ms, ..., 1 ms
    EXPECT_EQ(m_engine.WaitExit(), 0);
}

TEST_F(EngineTest, ClosingTheSocketStopsTheEngine) {
    ASSERT_NO_FATAL_FAILURE(StartOn(WorkbenchNetlist(kWorkedExample1)));
    // Closing the harness's end while the engine waits for an answer must make it exit with status
    // 0.
    m_engine.CloseSocket();
    EXPECT_EQ(m_engine.WaitExit(), 0);
}

TEST_F(EngineTest, ALeakedCopyOfThePeerEndDoesNotHideItsEndOfFile) {
    m_engine.WriteNetlist(WorkbenchNetlist(kWorkedExample1));
    // Start's second argument is true here. Closing the harness's socket must still end the engine
    // within the limit passed to WaitExit.
    ASSERT_TRUE(m_engine.Start({"--fast"}, true));
    ASSERT_EQ(m_engine.ReadNotification(m_note), EStatus::Record);
    m_engine.CloseSocket();
    EXPECT_EQ(m_engine.WaitExit(5000), 0);
}

TEST_F(EngineTest, SigtermStopsTheEngineWhileItWaitsOrPaces) {
    // With --fast the engine waits for an answer. With --rate 1 the answer is given, so the engine
    // is pacing toward a step a second away.
    for (const char* pszRate : {"--fast", "--rate"}) {
        CEngineHarness engine;
        engine.WriteNetlist(WorkbenchNetlist(kWorkedExample1));
        std::vector<std::string> options = {pszRate};
        if (options[0] == "--rate")
            options.push_back("1"); // the next step is a second away
        ASSERT_TRUE(engine.Start(options));
        SEngineNotification note;
        ASSERT_EQ(engine.ReadNotification(note), EStatus::Record) << engine.Log();
        if (options.size() > 1) {
            ASSERT_TRUE(engine.Answer(1));
        }
        engine.Signal(SIGTERM);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(engine.WaitExit(), 0) << pszRate << "\n" << engine.Log();
        // The 900 ms limit is under the one-second pace, so meeting it shows the signal ends the
        // pacing wait itself.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    }
}

TEST_F(EngineTest, RateOptionPacesTheSteps) {
    ASSERT_NO_FATAL_FAILURE(StartOn(WorkbenchNetlist(kWorkedExample1), {"--rate", "50"}));
    // The clock starts after the first record, so only the ten paced steps are timed. The bound is
    // one-sided with 20 ms of slack below the nominal 200 ms.
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < 10; ++k) {
        ASSERT_TRUE(m_engine.Answer(1));
        ASSERT_EQ(m_engine.ReadNotification(m_note), EStatus::Record);
    }
    // Ten further steps at 50 per second take 200 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(180));
    StopAndExpectExit();
}

TEST_F(EngineTest, OnlyTheSocketIsOpenBesidesTheStandardStreamsAndTheEnginesOwn) {
    ASSERT_NO_FATAL_FAILURE(StartOn(WorkbenchNetlist(kWorkedExample1)));
    // The engine's open descriptors are read from /proc. The run folder is made canonical because
    // the link targets there are resolved absolute paths.
    const std::string strFds = "/proc/" + std::to_string(m_engine.Pid()) + "/fd";
    const std::string strFolder = std::filesystem::canonical(m_engine.RunFolder()).string();
    const std::set<std::string> own = {strFolder + "/temp.dat", strFolder + "/amp.dat"};
    std::vector<std::string> unexpected;
    bool bSocket = false;
    for (const auto& entry : std::filesystem::directory_iterator(strFds)) {
        const int nFd = std::stoi(entry.path().filename().string());
        std::error_code error;
        const std::string strTarget = std::filesystem::read_symlink(entry.path(), error).string();
        // Besides the result files, the engine's own event and signal descriptors are anonymous.
        if (nFd == 3) {
            // Descriptor 3 must be the socket.
            bSocket = strTarget.rfind("socket:", 0) == 0;
        } else if (nFd > 2 && strTarget.rfind("anon_inode:", 0) != 0 && own.count(strTarget) == 0) {
            unexpected.push_back(std::to_string(nFd) + " -> " + strTarget);
        }
    }
    EXPECT_TRUE(bSocket);
    EXPECT_TRUE(unexpected.empty()) << ::testing::PrintToString(unexpected);
    StopAndExpectExit();
}

TEST_F(EngineTest, ShorterStepsLeaveNoTailOfTheLongerOnes) {
    // Values grow from 0 to nine digits of exponent text and back; every step must parse.
    const std::vector<std::string> elements = {
        "V1 1 0 PULSE(0 -5.000000 0 0 0 0.000500s 0.001000s)", "R2 1 0 1.000000e+003"};
    // PULSE(0 -5 0 0 0 0.5ms 1ms) switches between 0 and -5 V every 0.5 ms, so 30 steps of 0.1 ms
    // pass six switches. "-5.000000e+00" is one character longer than "0.000000e+00", so a file
    // rewritten shorter must keep no leftover character, or the next read fails.
    ASSERT_NO_FATAL_FAILURE(StartOn(WorkbenchNetlist(elements)));
    for (int k = 0; k < 30; ++k) {
        SVoltageStep step;
        ASSERT_TRUE(m_engine.ReadVoltages(step)) << m_engine.ReadRunFile("temp.dat");
        std::vector<std::pair<std::string, double>> currents;
        ASSERT_TRUE(m_engine.ReadCurrents(currents)) << m_engine.ReadRunFile("amp.dat");
        // Only V1 has a branch current.
        ASSERT_EQ(currents.size(), 1u);
        ASSERT_TRUE(m_engine.Answer(1));
        ASSERT_EQ(m_engine.ReadNotification(m_note), EStatus::Record);
    }
    StopAndExpectExit();
}

TEST_F(EngineTest, RefusedNetlistsAndFailedRunsEndWithoutANotification) {
    struct SCase {
        const char* pszName;
        std::vector<std::string> elements;
        const char* pszReason; // in ngspice's words
    };
    // Q5 names a model no line defines. V3 and V4 force the same node pair to 3 V and 0 V at once,
    // which leaves no solution. The third netlist has no .tran line.
    const SCase cases[] = {
        {"unknown model",
         {"V3 0 3 3.000000", "Q5 3 2 0 NOMOD"},
         "could not find a valid modelname"},
        {"ammeter across the battery", {"V3 0 1 3.000000", "V4 0 1 0.000000"}, "singular matrix"},
        {"no analysis", {}, ""},
    };
    for (const SCase& c : cases) {
        CEngineHarness engine;
        std::string strText = WorkbenchNetlist(c.elements);
        // The no-analysis netlist is written by hand in the CR LF form, with a title, one resistor
        // and .end.
        if (c.elements.empty())
            strText = "\r\nKest-generated Input file\r\nR1 1 0 1\r\n.end";
        engine.WriteNetlist(strText);
        ASSERT_TRUE(engine.Start());
        SEngineNotification note;
        // Each run must end before any record and exit with 1. For "no analysis" the reason is
        // empty, so only the ending and the exit code tell.
        EXPECT_EQ(engine.ReadNotification(note), EStatus::EndOfFile) << c.pszName;
        const std::optional<int> nExit = engine.WaitExit();
        ASSERT_TRUE(nExit.has_value()) << c.pszName;
        EXPECT_EQ(*nExit, 1) << c.pszName << "\n" << engine.Log();
        EXPECT_NE(engine.Log().find(c.pszReason), std::string::npos) << c.pszName << "\n"
                                                                     << engine.Log();
    }
}

TEST_F(EngineTest, BadStartsAreRefusedBeforeAnyStep) {
    struct SCase {
        const char* pszName;
        std::vector<std::string> arguments; // empty: the usual three
        bool bNetlist;
        int nExit;
        const char* pszMessage;
    };
    // A missing netlist exits with 1, while argument errors exit with 2 and a message, all before
    // any record. Descriptor 1 is the standard output, which is not a socket.
    const SCase cases[] = {
        {"missing kest.cir", {}, false, 1, "kest.cir"},
        {"first argument", {"2", "3", "."}, true, 2, "usage:"},
        {"descriptor not a number", {"1", "x3", "."}, true, 2, "usage:"},
        {"descriptor not a socket", {"1", "1", "."}, true, 2, "not a socket"},
        {"unknown option", {}, true, 2, "unknown option"},
    };
    for (const SCase& c : cases) {
        CEngineHarness engine;
        if (c.bNetlist)
            engine.WriteNetlist(WorkbenchNetlist(kWorkedExample1));
        std::vector<std::string> options = {"--fast"};
        // The unknown option is "--slow", added after "--fast".
        if (std::string(c.pszName) == "unknown option")
            options.push_back("--slow");
        ASSERT_TRUE(engine.Start(options, false, c.arguments));
        SEngineNotification note;
        EXPECT_EQ(engine.ReadNotification(note), EStatus::EndOfFile) << c.pszName;
        EXPECT_EQ(engine.WaitExit(), c.nExit) << c.pszName;
        EXPECT_NE(engine.Log().find(c.pszMessage), std::string::npos) << c.pszName << "\n"
                                                                      << engine.Log();
    }
}

} // namespace
