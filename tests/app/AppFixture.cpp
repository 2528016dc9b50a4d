/*
 * Gives each test a workbench whose XDG runtime, configuration and data folders lie in its own
 * temporary folder. Its messages, yes/no questions and save prompts are recorded and answered from
 * m_eAnswer, and it gets an instance name of its own. SetUp must point the XDG variables and the
 * hooks before the CVonnApp is made. TearDown exits the application before it clears the hooks,
 * the running view and the run folder. Start points the program folder at the test build's kest
 * binary before InitInstance reads it.
 */
#include "AppFixture.h"

#include "CircuitBuilder.h"
#include "TestSupport.h"
#include "ViewList.h"
#include "VonnDoc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

void CAppTest::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    for (const char* szName : {"runtime", "config", "data"})
        QDir(m_dir.path()).mkpath(QLatin1String(szName));
    // The runtime folder is made owner-only, as the XDG runtime directory rules require.
    QFile::setPermissions(m_dir.path() + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path() + QStringLiteral("/runtime")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/data")));
    ProgramState().ReleaseRunFolder();
    ProgramState().m_pfnShowMessage = [this](const QString& s) { m_messages << s; };
    ProgramState().m_pfnAskYesNo = [this](const QString& s) {
        m_questions << s;
        // A yes/no question counts as yes only when m_eAnswer is Yes; save prompts get m_eAnswer
        // itself.
        return m_eAnswer == CVonnApp::Yes;
    };
    m_pApp = std::make_unique<CVonnApp>();
    // The process id and this fixture's address keep concurrent test processes and fixtures off
    // each other's instance name.
    m_pApp->m_strInstanceName = QStringLiteral("SelvikVonn-test-%1-%2")
                                    .arg(QCoreApplication::applicationPid())
                                    .arg(quintptr(this));
    m_pApp->m_pfnAskSave = [this](const QString& s) {
        m_questions << s;
        return m_eAnswer;
    };
}

void CAppTest::TearDown() {
    if (m_pApp)
        m_pApp->ExitInstance(0);
    m_pApp.reset();
    ProgramState().m_pfnShowMessage = nullptr;
    ProgramState().m_pfnAskYesNo = nullptr;
    // The run folder lay in this test's private folders, which go now.
    ProgramState().ReleaseRunFolder();
    ViewList().m_pRunningView = nullptr;
    // The run folder lies in this test's folder, which goes with it.
    ProgramState().m_strRunFolder.clear();
}

CVonnApp::EStart CAppTest::Start(const QStringList& args) {
    ProgramState().m_strProgramFolder.clear();
    ProgramState().SetProgramFolderFromExecutable(kest::test::BinPath(QStringLiteral("kest")));
    return m_pApp->InitInstance(args);
}

QString CAppTest::WriteDemoCircuit(const QString& strName) {
    CVonnDoc doc;
    kest::test::BuildDemoCircuit(doc);
    const QString strPath = m_dir.path() + QLatin1Char('/') + strName;
    QString strError;
    // A failed save fails the test, but the path is still returned.
    EXPECT_TRUE(doc.OnSaveDocument(strPath, &strError)) << strError.toStdString();
    return strPath;
}

QString CAppTest::WriteLampLoop(const QString& strName) {
    kest::test::CCircuitBuilder circuit;
    kest::test::BuildLampLoop(circuit);
    const QString strPath = m_dir.path() + QLatin1Char('/') + strName;
    QString strError;
    EXPECT_TRUE(circuit.m_doc.OnSaveDocument(strPath, &strError)) << strError.toStdString();
    return strPath;
}

QString CAppTest::ProfileText() const {
    return QString::fromUtf8(
        kest::test::ReadFileBytes(m_dir.path() + QStringLiteral("/config/kest/kest.ini")));
}
