/*
 * Checks how CSetupScript reads Setup.ini text: a General section with Disks, OriginalSize and
 * InstallPath, then one DiskN section per disk listing source and target names. Parameterised
 * cases state which scripts Parse accepts or refuses. Further tests pin the character cleaning,
 * word splitting and number reading the parser builds on, and the length limits of lines, names
 * and the whole script.
 */
#include "SetupScript.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// One named script and whether Parse must accept it; the lambda at the end of the instantiation
// turns m_pszName into the test name's suffix.
struct SScriptCase {
    const char* m_pszName;
    const char* m_pszText;
    bool m_bOk;
};

class ScriptCases : public ::testing::TestWithParam<SScriptCase> {};

TEST_P(ScriptCases, ReadsOrRefuses) {
    CSetupScript script;
    EXPECT_EQ(script.Parse(QByteArray(GetParam().m_pszText)), GetParam().m_bOk);
}

// spacesAndCrlf shows a key may be separated from its value by spaces or a tab, with CRLF endings;
// blankLineAfterHeader and fourthKeyTooLate show the keys must sit in the three lines right after
// the header; colonStaysInKey fails because CleanLine keeps the colon;
// blankLinesBeforeTheNextSection accepts blank lines before a header and ignores sections past the
// last disk.
INSTANTIATE_TEST_SUITE_P(
    Setup, ScriptCases,
    ::testing::Values(
        SScriptCase{"usual", "[General]\nDisks=1\nOriginalSize=10\nInstallPath=kest\n[Disk1]\n",
                    true},
        SScriptCase{"spacesAndCrlf",
                    "[General]\r\nDisks 1\r\nOriginalSize  10\r\nInstallPath\tk\r\n[Disk1]\r\n",
                    true},
        SScriptCase{"noGeneral", "[Genera]\nDisks=1\nOriginalSize=10\nInstallPath=k\n[Disk1]\n",
                    false},
        SScriptCase{"blankLineAfterHeader",
                    "[General]\n\nDisks=1\nOriginalSize=10\nInstallPath=k\n[Disk1]\n", false},
        SScriptCase{"keyWithoutValue",
                    "[General]\nDisks\nOriginalSize=10\nInstallPath=k\n[Disk1]\n", false},
        SScriptCase{"zeroDisks", "[General]\nDisks=0\nOriginalSize=10\nInstallPath=k\n[Disk1]\n",
                    false},
        SScriptCase{"zeroSize", "[General]\nDisks=1\nOriginalSize=x10\nInstallPath=k\n[Disk1]\n",
                    false},
        SScriptCase{"keysAreCaseSensitive",
                    "[General]\ndisks=1\nOriginalSize=10\nInstallPath=k\n[Disk1]\n", false},
        SScriptCase{"colonStaysInKey",
                    "[General]\nDisks:1\nOriginalSize=10\nInstallPath=k\n[Disk1]\n", false},
        SScriptCase{"fourthKeyTooLate",
                    "[General]\nFoo=1\nOriginalSize=10\nInstallPath=k\nDisks=1\n[Disk1]\n", false},
        SScriptCase{"missingDiskSection",
                    "[General]\nDisks=2\nOriginalSize=10\nInstallPath=k\n[Disk1]\na b\n", false},
        SScriptCase{"tooManyDisks", "[General]\nDisks=1000\nOriginalSize=10\nInstallPath=k\n",
                    false},
        SScriptCase{
            "hugeSize",
            "[General]\nDisks=1\nOriginalSize=99999999999999999999\nInstallPath=k\n[Disk1]\n",
            false},
        // Entries the list would leave out are errors, never a smaller installation.
        SScriptCase{"entryAfterBlankLine",
                    "[General]\nDisks=1\nOriginalSize=1\nInstallPath=k\n[Disk1]\na a\n\nb b\n",
                    false},
        SScriptCase{"entryAfterOneWordLine",
                    "[General]\nDisks=1\nOriginalSize=1\nInstallPath=k\n[Disk1]\na a\nb\nc c\n",
                    false},
        SScriptCase{"blankLinesBeforeTheNextSection",
                    "[General]\nDisks=2\nOriginalSize=1\nInstallPath=k\n[Disk1]\na a\n\n\n"
                    "[Disk2]\nb b\n\n[Other]\nc c\n",
                    true}),
    [](const auto& info) { return std::string(info.param.m_pszName); });

TEST(SetupScript, KeysInAnyOrderAndListsEndAtTheNextHeader) {
    CSetupScript script;
    // The equals sign cleans to a space, so help/a.htm_=help/a.html still yields two names, and
    // words after the second name on a line are ignored.
    ASSERT_TRUE(script.Parse("; a comment before\n[General]\nInstallPath = /opt/kest-1\n"
                             "OriginalSize=1000\nDisks=2\n\n"
                             "[Disk1]\nkest_ kest\nsound\\drag.wa_ sound\\drag.wav extra words\n"
                             "[Disk2]\nhelp/a.htm_=help/a.html\n\n"));
    EXPECT_EQ(script.m_nDisks, 2);
    EXPECT_EQ(script.m_nInstalledSize, 1000);
    // '-' is no name character: the value ends there.
    EXPECT_EQ(script.m_strInstallPath, "/opt/kest");
    ASSERT_EQ(script.m_aSourceNames.size(), 2u);
    EXPECT_EQ(script.m_aSourceNames[0], QStringList({"kest_", "sound\\drag.wa_"}));
    EXPECT_EQ(script.m_aTargetNames[0], QStringList({"kest", "sound\\drag.wav"}));
    EXPECT_EQ(script.m_aSourceNames[1], QStringList({"help/a.htm_"}));
    EXPECT_EQ(script.m_aTargetNames[1], QStringList({"help/a.html"}));
}

TEST(SetupScript, CleaningKeepsOnlyNameCharacters) {
    // The equals sign, hyphen, tab, the non-ASCII byte and the carriage return each become a
    // space; letters, the colon, brackets, backslash, underscore, slash and dot stay.
    EXPECT_EQ(CSetupScript::CleanLine("a=b-c d\t\xe9:[x]\\_/.\r"), "a b c d  :[x]\\_/. ");
    // Leading spaces are skipped and at most two words come back.
    EXPECT_EQ(CSetupScript::SplitWords("  one   two three"), QStringList({"one", "two"}));
    // Only leading digits are read, and a value that starts with anything else reads as 0.
    EXPECT_EQ(CSetupScript::ReadNumber("12ab"), 12);
    EXPECT_EQ(CSetupScript::ReadNumber("ab12"), 0);
}

// A line is at most 127 characters before its line feed and a name at most 63: whatever is
// longer does not fit, and the script is refused rather than read cut short (a longer line
// used to lose its end and every entry after it).
TEST(SetupScript, LinesAndNamesThatDoNotFitAreErrors) {
    const QByteArray head = "[General]\nDisks=1\nOriginalSize=1\nInstallPath=k\n[Disk1]\n";
    const struct {
        QByteArray m_line;
        bool m_bOk;
    } cases[] = {
        {"a " + QByteArray(300, 'b'), false},                    // a target of 300 characters
        {"a" + QByteArray(125, ' ') + "b", true},                // 127 characters
        {"a" + QByteArray(125, ' ') + "b\r", true},              // 127 with the carriage return
        {"a" + QByteArray(127, ' ') + "b", false},               // 129
        {QByteArray(63, 'a') + " " + QByteArray(63, 'b'), true}, // two names of 63
        {QByteArray(64, 'a') + " b", false},                     // a source name of 64
        {"a " + QByteArray(64, 'b'), false},                     // a target name of 64
    };
    for (const auto& c : cases) {
        CSetupScript script;
        // The trailing "last entry" line exposes a cut line: an accepted script must still hold
        // two targets.
        EXPECT_EQ(script.Parse(head + c.m_line + "\nlast entry\n"), c.m_bOk) << c.m_line.size();
        if (c.m_bOk) {
            EXPECT_EQ(script.m_aTargetNames[0].size(), 2);
        }
    }
    CSetupScript script;
    // An InstallPath of 64 characters is one over the name limit.
    EXPECT_FALSE(script.Parse(
        "[General]\nDisks=1\nOriginalSize=1\nInstallPath=" + QByteArray(64, 'k') + "\n[Disk1]\n"));
    // A final line of 200 characters without its line feed is still too long.
    EXPECT_FALSE(script.Parse("[General]\nDisks=1\nOriginalSize=1\nInstallPath=k\n[Disk1]\n" +
                              QByteArray(200, 'a')))
        << "the last line, without its line feed";
}

TEST(SetupScript, MissingOrOversizedFileFails) {
    CSetupScript script;
    EXPECT_FALSE(script.ReadFile(kest::test::DataPath("setup/no-such-Setup.ini")));
    // One byte over kMaxScriptBytes is refused whatever its content.
    EXPECT_FALSE(script.Parse(QByteArray(CSetupScript::kMaxScriptBytes + 1, ' ')));
}

} // namespace
