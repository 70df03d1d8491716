// Connections by name: a name that resolves connects; one that does not is
// logged as an error at once, in the helper's form and in Qt's own forms
// (SIGNAL()/SLOT(), invokeMethod by name, a form's handler by name), and
// the shared warning guard fails the test that made it.

#include "ConnectByName.h"
#include "TestSupport.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {

// The tests find these signals by the text of their signatures, and the expected messages quote
// the class name, so a renaming here has to be carried into the data rows.
class Sender : public QObject
{
    Q_OBJECT
signals:
    void ping(int value);
    void plain();
};

// Keeps what arrives, so that the tests can check delivery itself and not only the result of the
// connect call.
class Receiver : public QObject
{
    Q_OBJECT
public:
    QList<int> pings;
    int plains = 0;
public slots:
    void onPing(int value) { pings.append(value); }
    void onPlain() { ++plains; }
    // Offers a method that resolves by name but cannot take the int that ping carries.
    void onText(const QString&) {}
signals:
    void relayed(int value);
};

// A form's owner whose handler names a button the form does not have.
class FormOwner : public QObject
{
    Q_OBJECT
private slots:
    // Qt reads such a name as on_<object name>_<signal>. No child object is called BtnMissing, so
    // connectSlotsByName() finds nothing to connect and warns.
    void on_BtnMissing_clicked() {}
};

// Holds the category as a string of its own, because the context passed to a message handler is
// not to be relied on after the handler returns.
struct Logged {
    QtMsgType type;
    QString category;
    QString message;
};

// Collects every message while it exists, and passes none on.
class Capture
{
public:
    // The list is shared by all captures, so each starts by emptying it; a second Capture made
    // inside another would wipe what the first had collected.
    Capture()
    {
        lines().clear();
        m_previous = qInstallMessageHandler(&Capture::handle);
    }
    // Putting back the saved handler also removes one that a QtCheck installed on top in the
    // meantime.
    ~Capture() { qInstallMessageHandler(m_previous); }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    // A message handler is a plain function without an object, so the list it appends to has to be
    // static.
    static QList<Logged>& lines()
    {
        static QList<Logged> captured;
        return captured;
    }
    // Counts warnings as well as critical messages. A test that expects exactly one entry thus
    // also shows that Qt added no warning of its own.
    QList<Logged> errors() const
    {
        QList<Logged> out;
        for (const Logged& l : lines()) {
            if (l.type != QtDebugMsg && l.type != QtInfoMsg)
                out.append(l);
        }
        return out;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // The category pointer may be null and is then stored as an empty string.
        lines().append({type, QString::fromLatin1(context.category ? context.category : ""), message});
    }
    QtMessageHandler m_previous = nullptr;
};

// Qt's own reports upgraded while it exists, on top of a Capture.
class QtCheck
{
public:
    // Chains to the Capture made before it, which restores the handler.
    QtCheck() { ByName::installQtConnectionCheck(); }
};

} // namespace

class tst_ConnectByName : public QObject
{
    Q_OBJECT

private slots:
    void resolvedNamesConnect()
    {
        // Declared first and so destroyed last: messages logged while the other objects go away
        // are still captured.
        Capture capture;
        Sender sender;
        Receiver receiver;
        QVERIFY(ByName::connect(&sender, "ping(int)", &receiver, "onPing(int)"));
        // Signatures are normalised, and a signal may feed a signal.
        QVERIFY(ByName::connect(&sender, "plain( )", &receiver, "onPlain()"));
        QVERIFY(ByName::connect(&sender, "ping(int)", &receiver, "relayed(int)"));
        // The spy counts only emissions after its creation, so it has to stand before the emit.
        // One ping(7) then reaches both onPing and, through relayed, the spy.
        QSignalSpy relayed(&receiver, &Receiver::relayed);
        emit sender.ping(7);
        emit sender.plain();
        QCOMPARE(receiver.pings, QList<int>{7});
        QCOMPARE(receiver.plains, 1);
        QCOMPARE(relayed.count(), 1);
        QVERIFY(capture.errors().isEmpty());
    }

    // The expected column holds only the text after ByName::kFailurePrefix, which the test puts in
    // front.
    void unresolvedNameIsLoggedAsError_data()
    {
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<bool>("withSender");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unknown signal") << QByteArray("pong(int)") << QByteArray("onPing(int)") << true
                                        << QStringLiteral("no signal Sender::pong(int)");
        QTest::newRow("unknown slot") << QByteArray("ping(int)") << QByteArray("onPong(int)") << true
                                      << QStringLiteral("no method Receiver::onPong(int) for Sender::ping(int)");
        // The normalised form of const QString& is QString, so the method is found and the refusal
        // comes from comparing its argument with int.
        QTest::newRow("argument types that do not fit")
            << QByteArray("ping(int)") << QByteArray("onText(QString)") << true
            << QStringLiteral("Sender::ping(int) does not fit Receiver::onText(QString)");
        QTest::newRow("name without its arguments") << QByteArray("ping") << QByteArray("onPing(int)") << true
                                                    << QStringLiteral("no signal Sender::ping");
        // Without a sender there is no class to name, so the message quotes the bare signatures.
        QTest::newRow("no sender") << QByteArray("ping(int)") << QByteArray("onPing(int)") << false
                                   << QStringLiteral("ping(int) to onPing(int): no sender");
    }

    void unresolvedNameIsLoggedAsError()
    {
        QFETCH(QByteArray, signal);
        QFETCH(QByteArray, method);
        QFETCH(bool, withSender);
        QFETCH(QString, expected);
        Capture capture;
        Sender sender;
        Receiver receiver;
        QVERIFY(!ByName::connect(withSender ? &sender : nullptr, signal.constData(), &receiver, method.constData()));
        // Nothing was connected.
        emit sender.ping(1);
        QVERIFY(receiver.pings.isEmpty());
        const QList<Logged> errors = capture.errors();
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().type, QtCriticalMsg);
        QCOMPARE(errors.first().category, QStringLiteral("velmarin.core"));
        QCOMPARE(errors.first().message, QLatin1String(ByName::kFailurePrefix) + expected);
        QVERIFY(ByName::isConnectionFailure(errors.first().message));
    }

    void receiverThatDoesNotOfferTheMethodIsNoError()
    {
        Capture capture;
        Sender sender;
        Receiver receiver;
        // The result is false just as for a failed connect(); only the empty log tells the two
        // cases apart.
        QVERIFY(!ByName::connectIfOffered(&sender, "ping(int)", &receiver, "onAddScreenToStack(int)"));
        QVERIFY(capture.errors().isEmpty());
        QVERIFY(ByName::connectIfOffered(&sender, "ping(int)", &receiver, "onPing(int)"));
        emit sender.ping(3);
        QCOMPARE(receiver.pings, QList<int>{3});
        // The sender's own signal must still resolve.
        QVERIFY(!ByName::connectIfOffered(&sender, "pong(int)", &receiver, "onPing(int)"));
        // The capture has been running since the start of the test, so a single entry also shows
        // that the successful connection above logged nothing.
        QCOMPARE(capture.errors().size(), 1);
        QCOMPARE(capture.errors().first().message,
                 QLatin1String(ByName::kFailurePrefix) + QStringLiteral("no signal Sender::pong(int)"));
    }

    void qtsOwnStringConnectionsAreLoggedAsErrors_data()
    {
        // The kind picks the branch of the switch in the test; qtText is only the beginning of
        // Qt's message.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("qtText");
        QTest::newRow("SIGNAL and SLOT with an unknown slot") << 0 << QStringLiteral("QObject::connect: No such slot");
        QTest::newRow("invokeMethod with an unknown name") << 1 << QStringLiteral("QMetaObject::invokeMethod: No such method");
        QTest::newRow("form handler without its button")
            << 2 << QStringLiteral("QMetaObject::connectSlotsByName: No matching signal for on_BtnMissing_clicked()");
    }

    void qtsOwnStringConnectionsAreLoggedAsErrors()
    {
        QFETCH(int, kind);
        QFETCH(QString, qtText);
        Capture capture;
        // Has to come after the Capture. The other way round, the Capture would sit on top and,
        // passing nothing on, keep the messages from ever reaching the check.
        QtCheck check;
        Sender sender;
        Receiver receiver;
        FormOwner owner;
        owner.setObjectName(QStringLiteral("FormOwner"));
        switch (kind) {
        case 0:
            QVERIFY(!QObject::connect(&sender, SIGNAL(ping(int)), &receiver, SLOT(onPong(int))));
            break;
        case 1:
            QVERIFY(!QMetaObject::invokeMethod(&receiver, "onPong", Q_ARG(int, 1)));
            break;
        default:
            // This call returns nothing, so the log is the only place where the failure shows.
            QMetaObject::connectSlotsByName(&owner);
            break;
        }
        const QList<Logged> errors = capture.errors();
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().type, QtCriticalMsg);
        QCOMPARE(errors.first().category, QStringLiteral("velmarin.core"));
        QVERIFY2(errors.first().message.startsWith(QLatin1String(ByName::kFailurePrefix) + qtText),
                 qPrintable(errors.first().message));
    }

    void otherWarningsPassUnchanged()
    {
        Capture capture;
        QtCheck check;
        // Travels through the check to the Capture and must arrive still as a warning, with its
        // text unaltered and no prefix.
        qWarning("Something else");
        const QList<Logged> errors = capture.errors();
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().type, QtWarningMsg);
        QCOMPARE(errors.first().message, QStringLiteral("Something else"));
        QVERIFY(!ByName::isConnectionFailure(errors.first().message));
    }

    // The shared guard fails the test that makes a bad connection, even one
    // that allows every warning: run in a child, whose result is read here.
    void theWarningGuardFailsATestOnABadName_data()
    {
        // The value is passed on as a data tag of makesABadConnection, so both tables have to use
        // the same row names.
        QTest::addColumn<QString>("row");
        QTest::newRow("helper") << QStringLiteral("helper");
        QTest::newRow("SIGNAL and SLOT") << QStringLiteral("SIGNAL and SLOT");
    }

    void theWarningGuardFailsATestOnABadName()
    {
        QFETCH(QString, row);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Set only in the copy of the environment given to the child. Without it the child would
        // skip its test and end with success.
        env.insert(QStringLiteral("VELMARIN_BAD_CONNECTION_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // The child is this same program, limited to one function and one row, so it does not
        // start children in turn.
        TestSupport::startChildOfTest(child, QCoreApplication::applicationFilePath(),
                                      {QStringLiteral("makesABadConnection:") + row});
        QVERIFY(child.waitForFinished(TestSupport::bound(30000)));
        const QString output = QString::fromLocal8Bit(child.readAll());
        // A crash could also give an exit code other than 0, so a normal exit is required too; Qt
        // Test then returns the number of failures.
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() != 0, qPrintable(output));
        // The exit code does not tell what failed. These two checks make sure that it was the
        // intended test, and for the unresolved name.
        QVERIFY2(output.contains(QLatin1String("FAIL!  : tst_ConnectByName::makesABadConnection")), qPrintable(output));
        QVERIFY2(output.contains(QLatin1String("Name that does not resolve")), qPrintable(output));
    }

    // Run only as the child above.
    void makesABadConnection_data()
    {
        QTest::addColumn<bool>("macro");
        QTest::newRow("helper") << false;
        QTest::newRow("SIGNAL and SLOT") << true;
    }

    void makesABadConnection()
    {
        // In an ordinary run the variable is absent and the test steps aside, as its failure is
        // wanted only in the child.
        if (qEnvironmentVariableIsEmpty("VELMARIN_BAD_CONNECTION_CHILD"))
            QSKIP("the child of theWarningGuardFailsATestOnABadName");
        QFETCH(bool, macro);
        TestSupport::failOnUnexpectedWarnings();
        TestSupport::allowWarning(QRegularExpression(QStringLiteral(".*")));
        Sender sender;
        Receiver receiver;
        // The results are deliberately not checked: nothing in this body fails by itself, so a
        // failure can only come from the guard.
        if (macro)
            QObject::connect(&sender, SIGNAL(ping(int)), &receiver, SLOT(onPong(int)));
        else
            ByName::connect(&sender, "ping(int)", &receiver, "onPong(int)");
    }
};

VELMARIN_TEST_GUILESS_MAIN(tst_ConnectByName)
#include "tst_connectbyname.moc"
