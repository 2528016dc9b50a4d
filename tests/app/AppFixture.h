#pragma once

#include "ProgramState.h"
#include "TestSupport.h"
#include "VonnApp.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// A workbench started in this process with private configuration, data and run folders, a
// socket name of its own, and message boxes recorded instead of shown.
class CAppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    CVonnApp::EStart Start(const QStringList& args = {});
    QString WriteDemoCircuit(const QString& strName);
    // A battery, a resistor and a lamp in a loop: a circuit that runs.
    QString WriteLampLoop(const QString& strName);
    QString ProfileText() const;

    // Puts the XDG variables back when the test is over, so that tests after it do not use
    // folders that are gone.
    kest::test::CTemporaryXdgFolders m_restoreXdg;
    QTemporaryDir m_dir;
    std::unique_ptr<CVonnApp> m_pApp;
    QStringList m_messages;
    QStringList m_questions;
    CVonnApp::EAnswer m_eAnswer = CVonnApp::No;
};
