#include "DataManager.h"
#include "Instrument.h"
#include "MyApplication.h"
#include "TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <stdexcept>

namespace {
// Throws from its event handler what the test asks for.
class Thrower : public QObject
{
public:
    int kind = 0;
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        switch (kind) {
        case 0: throw std::runtime_error("bad thing");
        case 1: throw STATUS_T(STATUS_TCP_NOT_CONNECTED);
        default: throw 42;
        }
    }
};
} // namespace

class TestMyApplication : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
    }

    void throwingHandlerIsLogged_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("std::exception") << 0 << "\tstd::exception was caught:\tbad thing";
        QTest::newRow("status code in lower-case hex") << 1 << "\tunhandled STATUS_T was caught:\t104";
        QTest::newRow("anything else") << 2 << "\tunknown exception was caught";
    }
    void throwingHandlerIsLogged()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QTemporaryDir dir;
        MyApplication::setLogDirectory(dir.path());
        Thrower thrower;
        thrower.kind = kind;
        QEvent ev(QEvent::User);
        QCOMPARE(QCoreApplication::sendEvent(&thrower, &ev), false);
        // The program goes on: a later event is delivered normally.
        QEvent later(QEvent::User);
        thrower.kind = 2;
        QCoreApplication::sendEvent(&thrower, &later);

        QFile f(dir.path() + QStringLiteral("/GUILog.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.first().endsWith(text));
        const QString stamp = lines.first().left(lines.first().size() - text.size());
        QVERIFY2(QDateTime::fromString(stamp, Qt::TextDate).isValid(), qPrintable(stamp));
        MyApplication::setLogDirectory(QString());
    }

    void workerThreadIsCreatedOnce()
    {
        DataManagerTask* first = DataManagerTask::instance();
        DataManagerTask* second = DataManagerTask::instance();
        QCOMPARE(first, second);
        QVERIFY(first->isRunning());
        QVERIFY(first->isConnectInit());
        DataManager* worker = DataManager::instance();
        QVERIFY(worker);
        QCOMPARE(worker->thread(), static_cast<QThread*>(first));
        QVERIFY(worker->thread() != QThread::currentThread());
    }
};

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    MyApplication app(argc, argv);
    TestMyApplication tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_myapplication.moc"
