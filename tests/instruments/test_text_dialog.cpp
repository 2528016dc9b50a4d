#include "DialogDriver.h"
#include "ProgramState.h"
#include "Text.h"
#include "TextDlg.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kest::test;

namespace {

class CTextDialogTest : public ::testing::Test {
protected:
    void TearDown() override { CTextDlg::s_pfnChooseFont = nullptr; }
};

} // namespace

TEST(TextDialog, HeightsConvertBetweenPointsAndDeviceUnitsWithRounding) {
    struct SCase {
        int nStored, nDpi, nDevice, nBack;
    };
    const SCase cases[] = {
        {-12, 96, -16, -12}, {-12, 120, -20, -12}, {-12, 144, -24, -12},
        {-10, 96, -13, -10}, // 13.33 rounds down; 9.75 rounds up again
        {-11, 96, -15, -11}, // 14.67 rounds up; 11.25 down
        {-9, 96, -12, -9},   {12, 96, 16, 12},     {0, 96, 0, 0},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(PointsToDevice(c.nStored, c.nDpi), c.nDevice) << c.nStored << "@" << c.nDpi;
        EXPECT_EQ(DeviceToPoints(c.nDevice, c.nDpi), c.nBack) << c.nStored << "@" << c.nDpi;
    }
    // Halves go away from zero; a zero divisor or an overflow answers -1.
    EXPECT_EQ(MulDiv(3, 1, 2), 2);
    EXPECT_EQ(MulDiv(-3, 1, 2), -2);
    EXPECT_EQ(MulDiv(3, -1, 2), -2);
    EXPECT_EQ(MulDiv(5, 1, 0), -1);
    EXPECT_EQ(MulDiv(1 << 30, 8, 1), -1);
    EXPECT_EQ(PointsToDevice(INT_MIN, 96), PointsToDevice(-(1 << 20), 96)); // no overflow
}

// The dialog shows the text with its lines, the alignment and nothing else changed until OK.
TEST_F(CTextDialogTest, ShowsTheItemAndStoresTextAlignmentFontAndColourOnOk) {
    CText text(200, 200);
    text.m_strText = QStringLiteral("a\r\nb");
    text.m_nAlign = CText::Right;
    std::vector<int> heightsOffered;
    CTextDlg::s_pfnChooseFont = [&](SLogFont& lf, uint32_t& cr, QWidget*) {
        heightsOffered.push_back(lf.lfHeight);
        EXPECT_EQ(cr, 0u);
        lf.lfHeight = -19; // 14 points at 96 pixels per inch
        lf.lfWeight = 700;
        lf.SetFaceName(QStringLiteral("Courier New"));
        cr = 0x0000FF;
        return true;
    };
    CDialogDriver driver({[](CPropertyDialog& dlg) {
        Type(dlg, QStringLiteral("Lamp\nSwitch")); // replaces the selected text; Return: a line
        Choose(dlg, CTextDlg::FieldAlign, CText::Left);
        Click(dlg, dlg.FieldWidget(CTextDlg::FieldFont));
        Press(dlg, Qt::Key_Return, Qt::ControlModifier);
    }});
    ASSERT_TRUE(EditTextProperties(text, 96, nullptr));
    EXPECT_EQ(driver.ShownClasses(), QStringList{"CTextDlg"});
    EXPECT_EQ(driver.ShownValues()[0], (QStringList{"a\nb", "", "#2"}));
    EXPECT_EQ(driver.FirstFieldSelected(), std::vector<bool>{true});
    EXPECT_EQ(heightsOffered, std::vector<int>{-16});
    EXPECT_EQ(text.m_strText, QStringLiteral("Lamp\r\nSwitch"));
    EXPECT_EQ(text.m_nAlign, CText::Left);
    EXPECT_EQ(text.m_logFont.lfHeight, -14);
    EXPECT_EQ(text.m_logFont.lfWeight, 700);
    EXPECT_EQ(text.m_logFont.FaceName(), QStringLiteral("Courier New"));
    EXPECT_EQ(text.m_crText, 0x0000FFu);
}

// Cancelling the font chooser keeps the font; cancelling the dialog keeps everything.
TEST_F(CTextDialogTest, CancelledChoicesChangeNothing) {
    CText text(50, 50);
    const SLogFont before = text.m_logFont;
    int nOffered = 0;
    CTextDlg::s_pfnChooseFont = [&](SLogFont& lf, uint32_t& cr, QWidget*) {
        ++nOffered;
        lf.lfHeight = -40;
        cr = 0xFF0000;
        return nOffered > 1; // the first chooser is cancelled, the second ends with OK
    };
    CDialogDriver driver({[](CPropertyDialog& dlg) {
                              Click(dlg, dlg.FieldWidget(CTextDlg::FieldFont));
                              Press(dlg, Qt::Key_Return, Qt::ControlModifier);
                          },
                          [](CPropertyDialog& dlg) {
                              Type(dlg, QStringLiteral("gone"));
                              Click(dlg, dlg.FieldWidget(CTextDlg::FieldFont));
                              Press(dlg, Qt::Key_Escape);
                          }});
    ASSERT_TRUE(EditTextProperties(text, 96, nullptr));
    EXPECT_EQ(text.m_logFont.lfHeight, before.lfHeight);
    EXPECT_EQ(text.m_crText, 0u);
    EXPECT_FALSE(EditTextProperties(text, 96, nullptr));
    EXPECT_EQ(nOffered, 2);
    EXPECT_EQ(text.m_strText, QStringLiteral("Text"));
    EXPECT_EQ(text.m_logFont.lfHeight, before.lfHeight);
    EXPECT_EQ(text.m_crText, 0u);
}

// An empty text, or one of blanks and line breaks only, comes back as "Text"; Return in the
// text starts a line and only Ctrl+Return ends the dialog.
TEST_F(CTextDialogTest, ErasedOrBlankTextComesBackAsText) {
    struct SCase {
        QString strTyped, strStored;
    };
    const SCase cases[] = {
        {"", "Text"}, {"   ", "Text"}, {"\n \n", "Text"}, {" x ", " x "}, {"\nx", "\r\nx"}};
    for (const SCase& c : cases) {
        CText text(100, 100);
        text.m_strText = QStringLiteral("Old note");
        bool bOpenAfterReturn = false;
        CDialogDriver driver({[&](CPropertyDialog& dlg) {
            Press(dlg, Qt::Key_Backspace); // the whole text is selected
            Type(dlg, c.strTyped);
            Press(dlg, Qt::Key_Return);
            bOpenAfterReturn = dlg.isVisible();
            Press(dlg, Qt::Key_Backspace);
            Press(dlg, Qt::Key_Return, Qt::ControlModifier);
        }});
        ASSERT_TRUE(EditTextProperties(text, 96, nullptr)) << qPrintable(c.strTyped);
        EXPECT_TRUE(bOpenAfterReturn);
        EXPECT_EQ(text.m_strText, c.strStored) << qPrintable(c.strTyped);
    }
}

// The real font chooser, ended with OK at once, gives back the font and colour it was shown:
// the face stays "Arial" although another family stands in for it.
TEST_F(CTextDialogTest, FontChooserLeftAloneKeepsFontAndColour) {
    CTextDlg dlg(96);
    CText text(10, 10);
    text.m_crText = 0x008000;
    dlg.Fill(text);
    bool bSeen = false;
    QTimer::singleShot(0, [&] {
        QWidget* pChooser = QApplication::activeModalWidget();
        bSeen = pChooser && pChooser->objectName() == QStringLiteral("CFontChooser");
        if (auto* pDialog = qobject_cast<QDialog*>(pChooser))
            pDialog->accept();
    });
    dlg.OnFont();
    EXPECT_TRUE(bSeen);
    EXPECT_EQ(dlg.m_logFont.FaceName(), QStringLiteral("Arial"));
    EXPECT_EQ(dlg.m_logFont.lfHeight, -12);
    EXPECT_EQ(dlg.m_logFont.lfWeight, 400);
    EXPECT_EQ(dlg.m_crText, 0x008000u);
}
