#ifndef TESTSUPPORT_H
#define TESTSUPPORT_H

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTest>

#include <memory>

#include "TestTime.h"

namespace TestSupport {

// Fixed font so that offscreen and Xvfb render alike.
void applyTestFont();
// The application at 96 dpi with that font, offscreen unless the
// environment names a platform (xcb under Xvfb, for pictures taken there).
std::unique_ptr<QApplication> makeApplicationKeepingPlatform(int& argc, char** argv);

// Turns every Qt warning, critical or fatal message not allowed below into a
// test failure. Call from initTestCase(): QTest installs its own handler first.
void failOnUnexpectedWarnings();
// Allows warnings matching the pattern for the rest of the test function.
void allowWarning(const QRegularExpression& pattern);
// Clears the allowed patterns (done before each test function by the guard).
void clearAllowedWarnings();

// A fresh temporary directory used as VELMARIN_ROOT for this process.
QString makeTemporaryDeviceRoot();

// Starts a child that dies with this test however the test ends, killed or
// crashed included: it is executed through setpriv with a parent-death
// signal. That signal follows the starting thread, so start children from
// the test's main thread.
void startChildOfTest(QProcess& process, const QString& program, const QStringList& arguments);
// Starts the built program as such a child: offscreen, its debug lines on,
// its output and errors in one channel, and VELMARIN_ROOT the demo device
// tree unless this test's environment names one.
void startProgramOfTest(QProcess& process, const QStringList& arguments);

// Kills the process, should it still run, when the scope ends however the
// test ends (a failed check returns from the test function).
class EndProcessOnExit
{
public:
    explicit EndProcessOnExit(QProcess& process)
        : m_process(process)
    {
    }
    ~EndProcessOnExit()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(bound(10000));
        }
    }
    EndProcessOnExit(const EndProcessOnExit&) = delete;
    EndProcessOnExit& operator=(const EndProcessOnExit&) = delete;

private:
    QProcess& m_process;
};

} // namespace TestSupport

#define VELMARIN_TEST_MAIN(TestObject)                                   \
    int main(int argc, char* argv[])                                     \
    {                                                                    \
        qputenv("QT_QPA_PLATFORM", "offscreen");                         \
        QApplication app(argc, argv);                                    \
        app.setAttribute(Qt::AA_Use96Dpi, true);                         \
        TestSupport::applyTestFont();                                    \
        TestObject tc;                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                       \
        return QTest::qExec(&tc, argc, argv);                            \
    }

#define VELMARIN_TEST_GUILESS_MAIN(TestObject)                           \
    int main(int argc, char* argv[])                                     \
    {                                                                    \
        QCoreApplication app(argc, argv);                                \
        TestObject tc;                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                       \
        return QTest::qExec(&tc, argc, argv);                            \
    }

#endif
