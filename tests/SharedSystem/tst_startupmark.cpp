// The moment the start-up benchmark waits for: the monotonic time in a file,
// written once, after the first paint of the watched widget has been handed
// on; none without the variable.

#include "StartupMark.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Reads a mark file back as a number. A file that cannot be opened and text that is not a whole
// number both come back as -1, so a caller that asks for a value above 0 turns down both.
qint64 timeIn(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const qint64 ns = file.readAll().trimmed().toLongLong(&ok);
    return ok ? ns : -1;
}

// Stands in for a widget: counts the paints it is given.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return QObject::event(e);
    }
};

// sendEvent() delivers at once, through any event filter on the target first, so the paint has
// been counted when this returns. Work put off to the event loop has not run by then.
void paint(QObject* target)
{
    QEvent e(QEvent::Paint);
    QCoreApplication::sendEvent(target, &e);
}
} // namespace

class tst_StartupMark : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    void firstPaintIsMarkedOnceItHasBeenHandedOn()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mark"));
        PaintCounter target;
        auto* mark = new StartupMark(path, &target);
        QCoreApplication::processEvents();
        QVERIFY(!QFile::exists(path)); // nothing painted yet

        // Lower bound for the mark. With nowNs() read again after the write, it brackets the time
        // on one clock: before <= marked <= now.
        const qint64 before = StartupMark::nowNs();
        paint(&target);
        QCOMPARE(target.paints, 1); // watched, not taken
        // Still inside the paint's turn of the loop: the flush comes first.
        QVERIFY(!QFile::exists(path));
        // QTRY_VERIFY runs the event loop while it waits, which gives the deferred write its turn.
        QTRY_VERIFY(mark->isWritten());
        const qint64 marked = timeIn(path);
        QVERIFY(marked >= before);
        QVERIFY(marked <= StartupMark::nowNs());

        // A second paint must still reach the target, but the file has to keep the first time to
        // the nanosecond.
        paint(&target);
        QCoreApplication::processEvents();
        QCOMPARE(target.paints, 2);
        QCOMPARE(timeIn(path), marked);
    }

    void targetGoneBeforeTheLoopLeavesNoMark()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mark"));
        auto* target = new QObject;
        new StartupMark(path, target);
        // The order matters: the paint comes first, so that a write is due, and the target dies
        // before processEvents() could carry it out.
        paint(target);
        delete target;
        QCoreApplication::processEvents();
        QVERIFY(!QFile::exists(path));
    }

    void noVariableNoMark_data()
    {
        QTest::addColumn<bool>("set");
        QTest::newRow("unset") << false;
        QTest::newRow("empty") << true;
    }

    void noVariableNoMark()
    {
        QFETCH(bool, set);
        if (set)
            qputenv(StartupMark::kEnvironmentVariable, QByteArray());
        else
            qunsetenv(StartupMark::kEnvironmentVariable);
        QObject target;
        QVERIFY(!StartupMark::armFromEnvironment(&target));
        // Beside the null result, the target must be left without a child object.
        QVERIFY(target.children().isEmpty());
        qunsetenv(StartupMark::kEnvironmentVariable);
    }

    void variableNamesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("started"));
        qputenv(StartupMark::kEnvironmentVariable, path.toLocal8Bit());
        QObject target;
        StartupMark* mark = StartupMark::armFromEnvironment(&target);
        // Cleared as soon as the mark is armed: a failing check below returns from the test at
        // once and would leave the variable set for later ones.
        qunsetenv(StartupMark::kEnvironmentVariable);
        QVERIFY(mark);
        QCOMPARE(mark->parent(), &target);
        QCOMPARE(mark->path(), path);
        paint(&target);
        // timeIn() gives -1 until the file holds a number, so this keeps waiting for the content
        // and not just for the file to appear.
        QTRY_VERIFY(timeIn(path) > 0);
    }

    void unwritableFileIsReported()
    {
        // Anchored at both ends: the warning has to name exactly this path and say nothing more.
        const QRegularExpression message(QStringLiteral("^Start-up mark: cannot write /nonexistent-dir-of-test/mark$"));
        TestSupport::allowWarning(message);
        QTest::ignoreMessage(QtWarningMsg, message); // and it must come
        QObject target;
        auto* mark = new StartupMark(QStringLiteral("/nonexistent-dir-of-test/mark"), &target);
        paint(&target);
        QCoreApplication::processEvents();
        QVERIFY(!mark->isWritten());
    }
};

VELMARIN_TEST_GUILESS_MAIN(tst_StartupMark)
#include "tst_startupmark.moc"
