/*
 * Tests the property dialogs that a double click opens on a circuit component: which catalogue
 * kinds have one and of which class, the controls each shows, how fields are filled from a
 * component's m_fValue array, how typed text is parsed or refused, and what OK, Cancel and Escape
 * store. The fixture places components in a fresh CVonnDoc and collects messages through
 * ProgramState's m_pfnShowMessage, so no message box appears. A CDialogDriver plays the user: the
 * callbacks given to it act on successive showings of a dialog, and it records how many showings
 * there were and the field texts each one showed. Most tests end on the document's modified flag,
 * which only a stored edit should set.
 */
#include "CircuitBuilder.h"
#include "Component.h"
#include "ComponentInfo.h"
#include "ComponentKinds.h"
#include "DialogDriver.h"
#include "ProgramState.h"
#include "PropertyDialogs.h"
#include "TestSupport.h"
#include "VonnDoc.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

using namespace kest::test;
using namespace Kind;

namespace {

// The message of the program's own check for a value that is not positive; most cases of the
// refusal test expect it.
const QString kPositive = QStringLiteral("Please input a positive number");

class CPropertyDialogTest : public ::testing::Test {
protected:
    // The same set-up runs before every TEST_F, so each test starts from an empty, unmodified
    // document and an empty message list.
    void SetUp() override {
        ProgramState().SetProgramFolderFromExecutable(BinPath(QStringLiteral("kest")));
        // Messages are appended to m_messages in the order they are shown, so tests can compare
        // the exact list, including a count of one.
        ProgramState().m_pfnShowMessage = [this](const QString& s) { m_messages << s; };
        m_doc.OnNewDocument();
    }
    // The callback captures this, so it is cleared here and never left pointing at a fixture that
    // no longer exists.
    void TearDown() override { ProgramState().m_pfnShowMessage = nullptr; }

    // A component of the kind with the given values in front of its catalogue defaults.
    CComponent* Make(int nType, int nSubType, std::initializer_list<float> values = {}) {
        // Every component goes to the same point of m_doc; the given values overwrite m_fValue
        // from index 0 in order, and the rest keep the catalogue's defaults. For example,
        // Make(Resistor, Fuse, {0.0001f, 3e-5f}) sets m_fValue[0] and m_fValue[1] only.
        CComponent* pComp = Place(m_doc, nType, nSubType, QPoint(100, 100));
        int i = 0;
        for (float f : values)
            pComp->m_fValue[i++] = f;
        return pComp;
    }
    // Goes through the table of kinds as a double click does; the result tells whether no dialog
    // opened, nothing changed, values were stored or the picture changed.
    EEditResult Edit(CComponent* pComp) { return EditComponentProperties(*pComp, m_doc, nullptr); }

    CVonnDoc m_doc;
    QStringList m_messages;
};

// The controls of a dialog in the order it shows them: label texts, [edit ids], {group
// titles}, (radio captions), <button captions>.
QString Controls(const QWidget& dlg) {
    // findChildren walks all descendants depth-first in child order, which is the order the
    // expected strings list them in.
    QStringList parts;
    for (QWidget* pWidget : dlg.findChildren<QWidget*>()) {
        // QPushButton is tested before QAbstractButton, which it derives from, so OK and Cancel
        // get angle brackets and only radio and check buttons get parentheses; widgets of any
        // other class add nothing.
        if (auto* pLabel = qobject_cast<QLabel*>(pWidget))
            parts << pLabel->text();
        else if (qobject_cast<QLineEdit*>(pWidget) || qobject_cast<QPlainTextEdit*>(pWidget))
            parts << QLatin1Char('[') + pWidget->objectName() + QLatin1Char(']');
        else if (auto* pGroup = qobject_cast<QGroupBox*>(pWidget))
            parts << QLatin1Char('{') + pGroup->title() + QLatin1Char('}');
        else if (auto* pPush = qobject_cast<QPushButton*>(pWidget))
            parts << QLatin1Char('<') + pPush->text() + QLatin1Char('>');
        else if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget))
            parts << QLatin1Char('(') + pButton->text() + QLatin1Char(')');
    }
    // For the battery this gives "Battery :|[edit1027]|V|<OK>|<Cancel>".
    return parts.join(QLatin1Char('|'));
}

} // namespace

// A double click on the galvanometer, any switch, plug, junction or earth, a diode other than
// the Zener, or the amplifier opens nothing; every other kind of the catalogue has its dialog.
TEST(PropertyDialogs, EveryCatalogueKindOpensItsDialogOrNone) {
    // One row covers the subtypes nFirst to nLast of a type, both ends included.
    struct SRange {
        int nType, nFirst, nLast;
        const char* szClass; // null: no dialog
    };
    const SRange expected[] = {
        {1, 1, 1, "CAmmeterDlg"},     {1, 2, 2, "CVoltmeterDlg"},  {1, 3, 3, "COhmmeterDlg"},
        {1, 4, 4, nullptr},           {1, 5, 5, "CScopePropDlg"},  {2, 1, 2, "CBatteryDlg"},
        {2, 3, 3, "CPowerSupplyDlg"}, {3, 1, 5, "CResistorDlg"},   {3, 6, 9, "CLampDlg"},
        {3, 10, 11, "CFuseDlg"},      {3, 12, 16, "CResistorDlg"}, {4, 1, 13, nullptr},
        {5, 1, 9, "CTransformerDlg"}, {6, 1, 8, "CTransistorDlg"}, {7, 1, 6, "CCapacitorDlg"},
        {8, 1, 4, nullptr},           {8, 5, 5, "CZenerDlg"},      {9, 1, 4, "CInductorDlg"},
        {10, 1, 1, "CSineDlg"},       {10, 2, 2, "CSquareDlg"},    {10, 3, 3, "CTriangleDlg"},
        {10, 4, 4, "CAerialDlg"},     {11, 1, 1, nullptr},
    };
    // Expanded to one entry per kind: {3, 12, 16, "CResistorDlg"}, for instance, yields the five
    // keys (3,12) to (3,16).
    std::map<std::pair<int, int>, const char*> classes;
    for (const SRange& r : expected)
        for (int s = r.nFirst; s <= r.nLast; ++s)
            classes[{r.nType, s}] = r.szClass;
    int nKinds = 0;
    // The grid is wider than any listed kind, so subtype 0 and the gaps between types are checked
    // as well.
    for (int t = 0; t <= 12; ++t)
        for (int s = 0; s <= 20; ++s) {
            const SKindDialog* pRow = FindKindDialog(t, s);
            // A pair that is not in the catalogue must not have a dialog row either.
            if (!FindInfo(t, s)) {
                EXPECT_EQ(pRow, nullptr) << t << "," << s;
                continue;
            }
            ++nKinds;
            // A catalogue kind missing from the table ends the test here, since the lookups below
            // would otherwise add a null entry for it.
            ASSERT_TRUE(classes.count({t, s})) << t << "," << s;
            const char* szClass = classes[{t, s}];
            EXPECT_EQ(HasPropertyDialog(t, s), szClass != nullptr) << t << "," << s;
            // The class name is compared only where the table of kinds has a row.
            if (szClass && pRow) {
                EXPECT_STREQ(pRow->pDialog->szClass, szClass) << t << "," << s;
            }
        }
    // The ranges above add up to 74: 5 instruments, 3 supplies, 16 resistors, 13 connections, 9
    // transformers, 8 transistors, 6 capacitors, 5 diodes, 4 inductors, 4 sources and 1 amplifier.
    EXPECT_EQ(nKinds, 74);
    // Each catalogue kind was found in the map, so a map of the same size as nKinds holds no kind
    // outside the catalogue.
    EXPECT_EQ(classes.size(), 74u); // every listed kind is in the catalogue
}

TEST_F(CPropertyDialogTest, KindsWithoutADialogOpenNothing) {
    // A driver without callbacks, used here only to count showings.
    CDialogDriver driver;
    // The first pair fixes the element type of the whole list; int() makes its second member int,
    // so the braced pairs that follow convert to it.
    for (auto [t, s] : {std::pair{Instrument, int(Galvanometer)},
                        {Connection, SwitchSpst},
                        {Connection, PlugAndSocket},
                        {Connection, JunctionTee},
                        {Connection, Earthing},
                        {Diode, Led},
                        {Diode, Rectifier},
                        {Amplifier, OpAmp}}) {
        EXPECT_EQ(Edit(Make(t, s)), EEditResult::NoDialog) << t << "," << s;
    }
    // None of these kinds opened any dialog.
    EXPECT_EQ(driver.Showings(), 0);
    EXPECT_FALSE(m_doc.IsModified());
}

// Titles, captions with their blanks, units, radio groups in order, OK and Cancel.
TEST(PropertyDialogs, EachDialogShowsItsTitleControlsAndUnits) {
    struct SCase {
        int nType, nSubType;
        const char* szTitle;
        const char* szControls;
    };
    // Captions are compared exactly, with their spaces and their '&' accelerator marks.
    const SCase cases[] = {
        {3, 1, "Resistance Property", "Resistance :|[edit1001]|Ohm|<OK>|<Cancel>"},
        {7, 1, "Capacitor Properties", "Capacitance :|[edit1002]|uF|<OK>|<Cancel>"},
        {9, 1, "Inductor Properties", "Inductance :|[edit1003]|mH|<OK>|<Cancel>"},
        {1, 1, "Ammeter Properties", "{Type }|(u A)|(m A)|(A)|<OK>|<Cancel>"},
        {1, 2, "Voltmeter Properties", "{ Type }|(u V)|(m V)|(V)|<OK>|<Cancel>"},
        {1, 3, "Ohmmeter Properties", "{ Type }|(ohm)|(kiloohm)|(megaohm)|<OK>|<Cancel>"},
        {5, 4, "Transformer Properties", "N1 :|[edit1009]|N2 :|[edit1010]|<OK>|<Cancel>"},
        {6, 1, "Transistor Properties", "{ Material }|(Si)|(Ge)|Beta :|[edit1014]|<OK>|<Cancel>"},
        {10, 1, "Sine Signal Properties",
         "&Peak :|[edit1018]|V|&Freq. :|[edit1017]|Hz|<OK>|<Cancel>"},
        {10, 2, "Square Signal Properties",
         "&Peak :|[edit1018]|V|&Freq. :|[edit1017]|Hz|<OK>|<Cancel>"},
        {10, 3, "Triangular Signal Properties",
         "&Peak :|[edit1018]|V|&Freq. :|[edit1017]|Hz|<OK>|<Cancel>"},
        {8, 5, "Zener Diode Properties",
         "{ Reverse Vol.}|(3.6 V)|(3.9 V)|(4.3 V)|(4.7 V)|(5.1 V)|(6.2 V)|(7.5 V)|(8.2 V)|"
         "(10  V)|<OK>|<Cancel>"},
        {2, 1, "Battery Properties", "Battery :|[edit1027]|V|<OK>|<Cancel>"},
        {3, 6, "Lamp Properties",
         "Rated Power :|[edit218]|W|Rated Vol :|[edit1030]|V|<OK>|<Cancel>"},
        {10, 4, "Aerial Properties",
         "{ Signal Type }|(&Sine)|(S&quare)|(&Triangle)|&Peak :|[edit1018]|mV|&Freq. :|"
         "[edit1017]|Hz|<OK>|<Cancel>"},
        {3, 10, "Fuse Properties", "&Max Current :|[edit1014]|A|<OK>|<Cancel>"},
        {2, 3, "Power Supply Property", "Peak =|[edit1014]|V|Freq. =|[edit1015]|Hz|<OK>|<Cancel>"},
    };
    for (const SCase& c : cases) {
        const SKindDialog* pRow = FindKindDialog(c.nType, c.nSubType);
        ASSERT_TRUE(pRow) << c.szTitle;
        // Built straight from the row's description with no component, so only the layout is
        // checked.
        CPropertyDialog dlg(*pRow->pDialog);
        EXPECT_EQ(dlg.windowTitle(), QString::fromLatin1(c.szTitle));
        EXPECT_EQ(Controls(dlg), QString::fromLatin1(c.szControls)) << c.szTitle;
    }
}

TEST_F(CPropertyDialogTest, FillsFieldsFromTheComponentsValues) {
    struct SCase {
        int nType, nSubType;
        // Values go to m_fValue from index 0; shown lists the field texts in order, with "#n" for
        // the checked index of a radio group.
        std::initializer_list<float> values;
        QStringList shown;
    };
    // Numbers are shown with six significant digits, so 123456789 appears as "1.23457e+08". The
    // fuse shows m_fValue[1] / m_fValue[0], 3e-5 / 0.0001 = 0.3. The transformer's 50.9 turns show
    // as 50, and its third value has no field. A radio group takes the integer part, as 8.1 checks
    // Zener button 8 and 2.1 checks aerial button 2.
    const SCase cases[] = {
        {Resistor, FixedResistor, {1}, {"1"}},
        {Capacitor, Electrolytic, {123456789.0f}, {"1.23457e+08"}},
        {Inductor, VariableCoil, {3e-5f}, {"3e-05"}},
        {Source, Sine, {0.1f, 100}, {"0.1", "100"}},
        {Resistor, SignalLamp, {1.8f, 6}, {"1.8", "6"}},
        {Resistor, Fuse, {0.0001f, 3e-5f}, {"0.3"}}, // Max Current = limit / resistance
        {Transformer, IronCore, {50.9f, 120, 0.6f}, {"50", "120"}},
        {Transistor, Npn, {20, 1.1f}, {"#1", "20"}},
        {Source, Aerial, {2.1f, 1, 100}, {"#2", "1", "100"}},
        {Instrument, Voltmeter, {1.1f}, {"#1"}},
        {Diode, Zener, {8.1f}, {"#8"}},
        {Diode, Zener, {12.1f}, {"#-1"}}, // a choice outside the group checks none
        {Supply, PowerSupply, {220, 50}, {"220", "50"}},
    };
    for (const SCase& c : cases) {
        // A new driver for each case, so Showings and ShownValues cover only this case.
        CDialogDriver driver;
        Edit(Make(c.nType, c.nSubType, c.values));
        ASSERT_EQ(driver.Showings(), 1);
        EXPECT_EQ(driver.ShownValues()[0], c.shown) << c.nType << "," << c.nSubType;
    }
    // Showing these dialogs never marked the shared document modified.
    EXPECT_FALSE(m_doc.IsModified());
}

TEST(PropertyDialogs, FloatFieldsReadDecimalNumbersOnly) {
    struct SCase {
        const char* szText;
        bool bOk;
        float f;
    };
    // Leading and trailing blanks, a sign, a missing integer or fraction part and an exponent are
    // accepted. Commas, hex, inf, nan, a lone "e", inner blanks and values beyond a float, such as
    // 1e39, are refused.
    const SCase cases[] = {
        {"2.5", true, 2.5f}, {" \t7 ", true, 7},  {".5", true, 0.5f},  {"5.", true, 5},
        {"+3", true, 3},     {"-0", true, -0.0f}, {"1e3", true, 1000}, {"2E-3", true, 0.002f},
        {"", false, 0},      {"abc", false, 0},   {"1e", false, 0},    {"1,5", false, 0},
        {"--1", false, 0},   {"0x10", false, 0},  {"inf", false, 0},   {"nan", false, 0},
        {"1e39", false, 0},  {"3 4", false, 0},
    };
    for (const SCase& c : cases) {
        // Starts at -1; on failure the output is not compared at all.
        float f = -1;
        EXPECT_EQ(DataExchange::ParseFloat(QString::fromLatin1(c.szText), &f), c.bOk) << c.szText;
        if (c.bOk) {
            // -0.0f equals 0.0f, so the sign of "-0" is not checked.
            EXPECT_EQ(f, c.f) << c.szText;
        }
    }
}

// The data exchange refuses before the program's own check: the message, the dialog still
// open with the typed text selected in its field. Escape then leaves the component as it was.
TEST_F(CPropertyDialogTest, DataExchangeRefusesBadInputAndKeepsTheDialogOpen) {
    // These messages come from the data exchange, which is distinct from kPositive, the program's
    // own check.
    const QString kNumber = QStringLiteral("Please enter a number.");
    const QString kRange = QStringLiteral("Please enter an integer between 1 and 32000.");
    struct SCase {
        int nType, nSubType, nField;
        QString strTyped, strMessage;
    };
    // The transformer's turns are integers from 1 to 32000, so "0" is refused by this range check
    // before the transformer's own check sees it. "1e50" lies beyond a float and counts as no
    // number.
    const SCase cases[] = {
        {Resistor, FixedResistor, 0, "abc", kNumber},
        {Resistor, FixedResistor, 0, "", kNumber},
        {Resistor, FixedResistor, 0, "1e50", kNumber}, // beyond a float
        {Source, Sine, 1, "12Hz", kNumber},
        {Transformer, AirCore, 0, "0", kRange}, // before the transformer's own check
        {Transformer, AirCore, 1, "32001", kRange},
        {Transformer, AirCore, 0, "99999999999", kRange},
        {Transformer, AirCore, 1, "", QStringLiteral("Please enter a positive integer.")},
    };
    for (const SCase& c : cases) {
        m_messages.clear();
        CComponent* pComp = Make(c.nType, c.nSubType);
        // A snapshot of all four values, to show that a refused entry leaves every one of them as
        // it was.
        float before[4];
        std::copy(std::begin(pComp->m_fValue), std::end(pComp->m_fValue), before);
        bool bStillOpen = false;
        QString strKept;
        bool bSelected = false;
        // Inspects the dialog right after Return, while this same showing is still up.
        CDialogDriver driver({[&](CPropertyDialog& dlg) {
            Enter(dlg, c.nField, c.strTyped);
            Press(dlg, Qt::Key_Return);
            bStillOpen = dlg.isVisible();
            QLineEdit* pEdit = dlg.LineEdit(c.nField);
            strKept = pEdit->text();
            // The refused field must have focus and its whole text selected, so that typing again
            // replaces it.
            bSelected = dlg.focusWidget() == pEdit && pEdit->selectedText() == pEdit->text();
        }});
        EXPECT_EQ(Edit(pComp), EEditResult::Unchanged) << qPrintable(c.strTyped);
        EXPECT_EQ(m_messages, QStringList{c.strMessage}) << qPrintable(c.strTyped);
        EXPECT_TRUE(bStillOpen) << qPrintable(c.strTyped);
        EXPECT_EQ(strKept, c.strTyped);
        EXPECT_TRUE(bSelected) << qPrintable(c.strTyped);
        // A single showing: the data exchange keeps this dialog open instead of opening it again,
        // unlike the program's own check in the next test.
        EXPECT_EQ(driver.Showings(), 1);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(pComp->m_fValue[i], before[i]);
    }
    EXPECT_FALSE(m_doc.IsModified());
}

// The program's own check: its message, then the dialog again with the component's values.
TEST_F(CPropertyDialogTest, ValuesThatAreNotPositiveAreRefusedAndTheOldOnesShownAgain) {
    struct SCase {
        int nType, nSubType, nField;
        QString strTyped, strMessage;
        QStringList shown;
    };
    // Here the text passes the data exchange and is refused afterwards. "1e-50" parses, but it is
    // too small for a float and becomes 0. The transistor and the aerial word their messages
    // differently.
    const SCase cases[] = {
        {Supply, Battery, 0, "0", kPositive, {"3"}},
        {Supply, DcPower, 0, "-2", kPositive, {"5"}},
        {Resistor, Rheostat, 0, "-0", kPositive, {"10"}},
        {Resistor, Bell, 0, "0", kPositive, {"10"}},
        {Resistor, NeonLamp, 1, "0", kPositive, {"5", "5"}},
        {Resistor, CircuitBreaker, 0, "-1", kPositive, {"0.3"}},
        {Supply, PowerSupply, 1, "0", kPositive, {"220", "50"}},
        {Capacitor, Preset, 0, "0", kPositive, {"0.1"}},
        {Inductor, IronCoreCoil, 0, "1e-50", kPositive, {"100"}}, // too small for a float: 0
        {Source, Triangle, 1, "-100", kPositive, {"1", "100"}},
        {Transistor, JfetN, 1, "0", QStringLiteral("Please input positive number"), {"#0", "40"}},
        {Source,
         Aerial,
         1,
         "0",
         QStringLiteral("Please input positive numbers"),
         {"#0", "1", "100"}},
        {Source,
         Aerial,
         2,
         "-5",
         QStringLiteral("Please input positive numbers"),
         {"#0", "1", "100"}},
    };
    for (const SCase& c : cases) {
        m_messages.clear();
        CComponent* pComp = Make(c.nType, c.nSubType);
        // The first showing takes the bad value and Return. The second is the dialog opened again,
        // which Escape closes.
        CDialogDriver driver({[&](CPropertyDialog& dlg) {
                                  Enter(dlg, c.nField, c.strTyped);
                                  Press(dlg, Qt::Key_Return);
                              },
                              [&](CPropertyDialog& dlg) { Press(dlg, Qt::Key_Escape); }});
        EXPECT_EQ(Edit(pComp), EEditResult::Unchanged);
        EXPECT_EQ(m_messages, QStringList{c.strMessage}) << c.nType << "," << c.nSubType;
        ASSERT_EQ(driver.Showings(), 2) << c.nType << "," << c.nSubType;
        // The second showing holds the component's catalogue values, such as "3" for the battery,
        // not the typed text.
        EXPECT_EQ(driver.ShownValues()[1], c.shown) << c.nType << "," << c.nSubType;
        // Both showings match, so the refused entry was never stored in between.
        EXPECT_EQ(driver.ShownValues()[1], driver.ShownValues()[0]);
    }
    EXPECT_FALSE(m_doc.IsModified());
}

// What OK stores, kind by kind; the entries are typed or clicked, the rest left as shown.
TEST_F(CPropertyDialogTest, AcceptedValuesAreStoredAndMarkTheDocumentModified) {
    struct SEntry {
        int nField;
        QString strTyped; // empty: click radio nChoice
        int nChoice = -1;
    };
    struct SCase {
        int nType, nSubType;
        std::initializer_list<float> values;
        std::vector<SEntry> entries;
        // All four m_fValue entries after OK, including those the dialog shows no field for.
        float expected[4];
    };
    // A radio choice is stored as its index plus 0.1: Zener button 8 gives 8.1, and PNP button 1
    // gives 1.1 in m_fValue[1]. The fuse's Max Current is stored as a limit, 0.0001 * 2 in
    // m_fValue[1], with the resistance left unchanged. Fields not typed keep their defaults, such
    // as the triangle's 100 Hz.
    const SCase cases[] = {
        {Supply, Battery, {}, {{0, "9"}}, {9, 0, 0, 0}},
        {Supply, Battery, {}, {}, {3, 0, 0, 0}}, // unchanged values are stored all the same
        {Resistor, FixedResistor, {}, {{0, "4.7"}}, {4.7f, 0, 0, 0}},
        {Resistor, Motor, {}, {{0, " 1e3 "}}, {1000, 0, 0, 0}},
        {Resistor, Fuse, {0.0001f, 3e-5f}, {{0, "2"}}, {0.0001f, 0.0001f * 2.0f, 0, 0}},
        {Resistor, FilamentLamp, {}, {{0, "2"}, {1, "12"}}, {2, 12, 0, 0}},
        {Supply, PowerSupply, {}, {{0, "110"}, {1, "60"}}, {110, 60, 0, 0}},
        {Transformer, FerriteCore, {}, {{0, "100"}, {1, "50"}}, {100, 50, 0.9f, 0}},
        {Transistor, Pnp, {}, {{0, "", 1}, {1, "150"}}, {150, 1.1f, 0, 0}},
        {Capacitor, VariableCapacitor, {}, {{0, "0.47"}}, {0.47f, 0, 0, 0}},
        {Diode, Zener, {}, {{0, "", 8}}, {8.1f, 0, 0, 0}},
        {Diode, Zener, {}, {{0, "", 0}}, {0.1f, 0, 0, 0}},
        // A stored choice outside the group checks no button and is kept as it is.
        {Diode, Zener, {12.1f}, {}, {12.1f, 0, 0, 0}},
        {Inductor, AirCoreCoil, {}, {{0, "2.5"}}, {2.5f, 0, 0, 0}},
        {Source, Sine, {}, {{0, "2"}, {1, "50"}}, {2, 50, 0, 0}},
        {Source, Square, {}, {{1, "1000"}}, {1, 1000, 0, 0}},
        {Source, Triangle, {}, {{0, "0.5"}}, {0.5f, 100, 0, 0}},
        {Source, Aerial, {}, {{0, "", 1}, {1, "5"}, {2, "1000"}}, {1.1f, 5, 1000, 0}},
    };
    for (const SCase& c : cases) {
        // Each case has its own document, so IsModified reflects this case alone.
        CVonnDoc doc;
        doc.OnNewDocument();
        CComponent* pComp = Place(doc, c.nType, c.nSubType, QPoint(10, 10));
        int k = 0;
        for (float f : c.values)
            pComp->m_fValue[k++] = f;
        CDialogDriver driver({[&](CPropertyDialog& dlg) {
            for (const SEntry& e : c.entries) {
                if (e.strTyped.isEmpty())
                    Choose(dlg, e.nField, e.nChoice);
                else
                    Enter(dlg, e.nField, e.strTyped);
            }
            Press(dlg, Qt::Key_Return);
        }});
        // OK counts as Stored even when nothing was typed, as the battery case without entries
        // shows.
        EXPECT_EQ(EditComponentProperties(*pComp, doc, nullptr), EEditResult::Stored);
        EXPECT_EQ(driver.Showings(), 1) << c.nType << "," << c.nSubType;
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(pComp->m_fValue[i], c.expected[i])
                << c.nType << "," << c.nSubType << " value " << i;
        }
        EXPECT_TRUE(doc.IsModified());
    }
    // No accepted case showed a message.
    EXPECT_TRUE(m_messages.isEmpty());
}

// Cancel and Escape store nothing, whatever was typed.
TEST_F(CPropertyDialogTest, CancelChangesNothing) {
    CComponent* pLamp = Make(Resistor, FilamentLamp);
    // The first callback serves the first Edit below and the second serves the second.
    CDialogDriver driver({[](CPropertyDialog& dlg) {
                              Enter(dlg, 0, QStringLiteral("99"));
                              Click(dlg, dlg.CancelButton());
                          },
                          [](CPropertyDialog& dlg) {
                              // The "0" would be refused on OK, but Escape runs no check, so no
                              // message appears.
                              Enter(dlg, 1, QStringLiteral("0"));
                              Press(dlg, Qt::Key_Escape);
                          }});
    EXPECT_EQ(Edit(pLamp), EEditResult::Unchanged);
    EXPECT_EQ(Edit(pLamp), EEditResult::Unchanged);
    // The lamp keeps its catalogue values, 15 for field 0 and 220 for field 1.
    EXPECT_EQ(pLamp->m_fValue[0], 15.0f);
    EXPECT_EQ(pLamp->m_fValue[1], 220.0f);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(m_messages.isEmpty());
}

// The same range again changes nothing; another range is stored and shows its picture.
TEST_F(CPropertyDialogTest, MetersStoreOnlyAnotherRangeAndShowItsPicture) {
    struct SCase {
        int nSubType;
        float fRange;
        int nChoice;
        bool bChanged;
    };
    // The integer part of a range is the index of its button. The ammeter's 0.1 is button 0, "u
    // A", so choosing 0 again changes nothing, while choosing 2 stores 2.1.
    const SCase cases[] = {{Ammeter, 0.1f, 0, false},   {Ammeter, 0.1f, 2, true},
                           {Voltmeter, 2.1f, 2, false}, {Voltmeter, 2.1f, 1, true},
                           {Ohmmeter, 1.1f, 1, false},  {Ohmmeter, 1.1f, 0, true}};
    for (const SCase& c : cases) {
        CVonnDoc doc;
        doc.OnNewDocument();
        CComponent* pMeter = Place(doc, Instrument, c.nSubType, QPoint(10, 10));
        pMeter->m_fValue[0] = c.fRange;
        // Reloads the picture so that it matches the range set above before it is saved for
        // comparison.
        pMeter->ReloadPicture();
        const QImage before = pMeter->m_hBitmap;
        CDialogDriver driver({[&](CPropertyDialog& dlg) {
            Choose(dlg, 0, c.nChoice);
            Press(dlg, Qt::Key_Return);
        }});
        EXPECT_EQ(EditComponentProperties(*pMeter, doc, nullptr),
                  c.bChanged ? EEditResult::PictureChanged : EEditResult::Unchanged);
        EXPECT_FLOAT_EQ(pMeter->m_fValue[0], c.bChanged ? c.nChoice + 0.1f : c.fRange);
        EXPECT_EQ(doc.IsModified(), c.bChanged);
        // The picture is replaced exactly when the range changed.
        EXPECT_EQ(pMeter->m_hBitmap == before, !c.bChanged) << c.nSubType << "," << c.nChoice;
    }
}

// Each showing selects the first edit, so typing replaces the value; Return is OK.
TEST_F(CPropertyDialogTest, TypingAtOnceReplacesTheFirstFieldAndReturnAccepts) {
    // Each dialog opens with its first edit selected, so typed text replaces that edit's value.
    CComponent* pSupply = Make(Supply, PowerSupply);
    CComponent* pTransistor = Make(Transistor, Npn);
    CDialogDriver driver({[](CPropertyDialog& dlg) {
                              Type(dlg, QStringLiteral("12"));
                              Press(dlg, Qt::Key_Return);
                          },
                          [](CPropertyDialog& dlg) {
                              Type(dlg, QStringLiteral("75"));
                              // The keypad's Enter also accepts.
                              Press(dlg, Qt::Key_Enter, Qt::KeypadModifier);
                          }});
    EXPECT_EQ(Edit(pSupply), EEditResult::Stored);
    EXPECT_EQ(Edit(pTransistor), EEditResult::Stored);
    EXPECT_EQ(pSupply->m_fValue[0], 12.0f);
    EXPECT_EQ(pSupply->m_fValue[1], 50.0f);
    // The transistor's first edit is Beta, because its material is a radio group and not an edit.
    EXPECT_EQ(pTransistor->m_fValue[0], 75.0f); // Beta, after the material group
    EXPECT_EQ(driver.FirstFieldSelected(), (std::vector<bool>{true, true}));
}

// The framework carries the other field kinds too: a check box and a text with a limit,
// which typing cannot pass and a longer text filled in is refused with the framework's
// message.
TEST_F(CPropertyDialogTest, CheckBoxAndLimitedText) {
    // A description built here rather than taken from the table of kinds: a text limited to five
    // characters, a radio group and a check box.
    static constexpr SRadioDesc kRadios[] = {{1031, "u V"}, {1032, "m V"}};
    static constexpr SFieldDesc kFields[] = {
        {.kind = SFieldDesc::Text, .nId = 1014, .szCaption = "Name :", .nMaxChars = 5},
        {.kind = SFieldDesc::Radio, .szCaption = " Channel &1 ", .radios = kRadios},
        {.kind = SFieldDesc::Check, .nId = 1044, .szCaption = "&Visible"}};
    static constexpr SDialogDesc kDesc{"CLimitedDlg", 1, "Limited", kFields};
    CPropertyDialog dlg(kDesc);
    // m_values has one entry per field, in order: str holds a text, and i holds a radio index or a
    // check state.
    dlg.m_values[0].str = QStringLiteral("ab");
    dlg.m_values[1].i = 1;
    dlg.m_values[2].i = 1;
    // Copies m_values into the widgets; it has to run before Run for them to show these values.
    dlg.LoadValues();
    CDialogDriver driver;
    QString strTyped, strShown;
    driver.Add([&](CPropertyDialog& d) {
        // End puts the cursor after "ab", so typing appends, and the limit stops it at "abcde".
        Press(d, Qt::Key_End);
        Type(d, QStringLiteral("cdefg"));
        strTyped = d.LineEdit(0)->text();
        // Clicking the check box turns its stored 1 into 0, while the radio group nobody touched
        // keeps 1.
        Click(d, d.FieldWidget(2));
        Press(d, Qt::Key_Return);
    });
    EXPECT_EQ(dlg.Run(), QDialog::Accepted);
    EXPECT_EQ(strTyped, QStringLiteral("abcde"));
    EXPECT_EQ(dlg.m_values[0].str, QStringLiteral("abcde"));
    EXPECT_EQ(dlg.m_values[1].i, 1);
    EXPECT_EQ(dlg.m_values[2].i, 0);

    // A fifteen-character text set directly, past the limit that typing enforces.
    dlg.m_values[0].str = QStringLiteral("Oscilloscope 12");
    dlg.LoadValues();
    bool bStillOpen = false;
    driver.Add([&](CPropertyDialog& d) {
        strShown = d.LineEdit(0)->text();
        Press(d, Qt::Key_Return);
        bStillOpen = d.isVisible();
    });
    // OK is refused, so this showing never ends accepted.
    EXPECT_EQ(dlg.Run(), QDialog::Rejected);
    EXPECT_EQ(strShown, QStringLiteral("Oscilloscope 12"));
    EXPECT_TRUE(bStillOpen);
    EXPECT_EQ(m_messages, QStringList{"Please enter no more than 5 characters."});
}
