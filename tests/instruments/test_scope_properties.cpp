// "Oscillator Properties": filled from the display window, stored back on OK.
#include "CircuitBuilder.h"
#include "Component.h"
#include "ProgramState.h"
#include "ScopePropDlg.h"
#include "ScopeState.h"
#include "ScopeWnd.h"
#include "VonnDoc.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using kest::test::Place;

namespace {

// Places one oscilloscope in a fresh document (kind 1, 5) and runs its dialog through a
// replaceable function instead of a real showing.
class ScopePropertiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_owner.show();
        // Installs a window factory tied to m_owner. TearDown resets it, so later tests don't
        // build windows with an owner that no longer exists.
        CScopeWnd::InstallFactory(&m_owner);
        ProgramState().m_pfnShowMessage = [this](const QString& s) { m_messages << s; };
        m_doc.OnNewDocument();
        m_pScope = Place(m_doc, 1, 5, {100, 100});
    }
    void TearDown() override {
        // s_pfnRun is static; it is cleared so that no later dialog runs a lambda holding this
        // test's locals.
        CScopePropDlg::s_pfnRun = nullptr;
        ProgramState().m_pfnShowMessage = nullptr;
        CScopeDisplay::WindowFactory() = nullptr;
    }

    // Opens the dialog on the oscilloscope; pfnUse plays the user and answers how it ended.
    // Through the table of kinds, as a double click does.
    bool Edit(const std::function<int(CScopePropDlg&)>& pfnUse) {
        // The dialog calls pfnUse in place of its own run and takes the returned value as its
        // result. Edit is true only when the edit stored values.
        CScopePropDlg::s_pfnRun = pfnUse;
        return EditComponentProperties(*m_pScope, m_doc, nullptr) == EEditResult::Stored;
    }
    CScopeWnd* Window() const { return dynamic_cast<CScopeWnd*>(m_pScope->m_pScope->Display()); }

    QWidget m_owner;
    CVonnDoc m_doc;
    CComponent* m_pScope = nullptr;
    QStringList m_messages;
};

// accept() can refuse, for a name that is too long, and then result() stays 0, so callers can tell
// a refusal from OK.
int PressOk(CScopePropDlg& dlg) {
    dlg.accept();
    return dlg.result();
}

} // namespace

// A newly placed oscilloscope has a hidden window and range button 2 checked on both channels.
TEST_F(ScopePropertiesTest, FilledFromTheWindowAndStoredOnOk) {
    const QString strTitle = m_pScope->m_pScope->m_strTitle;
    EXPECT_TRUE(Edit([&](CScopePropDlg& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Oscillator Properties"));
        EXPECT_EQ(dlg.NameEdit()->text(), strTitle);
        EXPECT_FALSE(dlg.VisibleBox()->isChecked());
        EXPECT_TRUE(dlg.RangeButton(1, 2)->isChecked());
        EXPECT_TRUE(dlg.RangeButton(2, 2)->isChecked());
        EXPECT_EQ(dlg.RangeButton(1, 0)->text(), QStringLiteral("u V"));
        EXPECT_EQ(dlg.RangeButton(2, 2)->text(), QStringLiteral(" V"));
        dlg.NameEdit()->selectAll();
        QTest::keyClicks(dlg.NameEdit(), QStringLiteral("Output"));
        dlg.RangeButton(1, 1)->click();
        dlg.RangeButton(2, 0)->click();
        dlg.VisibleBox()->click();
        return PressOk(dlg);
    }));
    CScopeState& s = *m_pScope->m_pScope;
    EXPECT_EQ(s.m_strTitle, QStringLiteral("Output"));
    // The stored name also retitles the display window.
    EXPECT_EQ(Window()->windowTitle(), QStringLiteral("Output"));
    EXPECT_EQ(s.m_nRange1, 1);
    EXPECT_EQ(s.m_nRange2, 0);
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_TRUE(m_doc.IsModified());

    // Unticking Visible hides the window; the rest comes back as stored.
    m_doc.SetModifiedFlag(false);
    EXPECT_TRUE(Edit([](CScopePropDlg& dlg) {
        EXPECT_TRUE(dlg.VisibleBox()->isChecked());
        EXPECT_EQ(dlg.NameEdit()->text(), QStringLiteral("Output"));
        EXPECT_TRUE(dlg.RangeButton(1, 1)->isChecked());
        EXPECT_TRUE(dlg.RangeButton(2, 0)->isChecked());
        dlg.VisibleBox()->click();
        return PressOk(dlg);
    }));
    EXPECT_FALSE(Window()->isVisible());
    EXPECT_TRUE(m_doc.IsModified()); // also when only the visibility changed
}

// Cancel keeps the title, range 2 and the hidden window, whatever was clicked.
TEST_F(ScopePropertiesTest, CancelChangesNothing) {
    const QString strTitle = m_pScope->m_pScope->m_strTitle;
    EXPECT_FALSE(Edit([](CScopePropDlg& dlg) {
        dlg.NameEdit()->setText(QStringLiteral("Other"));
        dlg.VisibleBox()->click();
        dlg.RangeButton(1, 0)->click();
        dlg.reject();
        return dlg.result();
    }));
    EXPECT_EQ(m_pScope->m_pScope->m_strTitle, strTitle);
    EXPECT_EQ(m_pScope->m_pScope->m_nRange1, 2);
    EXPECT_FALSE(Window()->isVisible());
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(ScopePropertiesTest, NameOfMoreThanFifteenCharactersIsRefused) {
    // Typing stops at fifteen characters.
    EXPECT_TRUE(Edit([](CScopePropDlg& dlg) {
        dlg.NameEdit()->clear();
        QTest::keyClicks(dlg.NameEdit(), QStringLiteral("abcdefghijklmnopqrst"));
        EXPECT_EQ(dlg.NameEdit()->text(), QStringLiteral("abcdefghijklmno"));
        return PressOk(dlg);
    }));
    EXPECT_EQ(m_pScope->m_pScope->m_strTitle, QStringLiteral("abcdefghijklmno"));
    EXPECT_TRUE(m_messages.isEmpty());

    // A longer name from a file is shown whole and refused on OK; the dialog stays open with it
    // until the user shortens it.
    const QString strLong = QStringLiteral("A name from a file");
    // SetTitle bypasses the fifteen-character limit of the name field.
    m_pScope->m_pScope->SetTitle(strLong);
    m_doc.SetModifiedFlag(false);
    EXPECT_TRUE(Edit([&](CScopePropDlg& dlg) {
        EXPECT_EQ(dlg.NameEdit()->text(), strLong);
        // The refused OK shows the message and leaves the name as it was; the document stays
        // unmodified until a later OK succeeds.
        EXPECT_EQ(PressOk(dlg), 0);
        EXPECT_EQ(m_messages,
                  QStringList{QStringLiteral("Please enter no more than 15 characters.")});
        EXPECT_EQ(dlg.NameEdit()->text(), strLong);
        EXPECT_FALSE(m_doc.IsModified());
        dlg.NameEdit()->setText(QStringLiteral("Short"));
        return PressOk(dlg);
    }));
    EXPECT_EQ(m_pScope->m_pScope->m_strTitle, QStringLiteral("Short"));
}

// Range 7 has no button on channel 1, so no button is checked, and OK stores 7 back unchanged.
TEST_F(ScopePropertiesTest, RangeFromAFileThatNoButtonShowsIsKept) {
    m_pScope->m_pScope->m_nRange1 = 7;
    EXPECT_TRUE(Edit([](CScopePropDlg& dlg) {
        for (int r = 0; r < 3; ++r)
            EXPECT_FALSE(dlg.RangeButton(1, r)->isChecked());
        return PressOk(dlg);
    }));
    EXPECT_EQ(m_pScope->m_pScope->m_nRange1, 7);
}
