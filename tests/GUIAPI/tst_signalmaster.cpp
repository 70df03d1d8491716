/*
 * Checks how the hub's signals are delivered: inside the emitting call when that runs in the
 * receiver's thread, and as queued copies, in order, when it runs in another. The hub is one
 * shared object, moved to a thread of its own at the start; what counts is the emitting thread and
 * the receiver's, not where the hub lives. Argument types must be registered before the first
 * queued emit. A test's connections end with its receiver or are cut by hand, so that later emits
 * don't reach them.
 */
#include "TestSupport.h"
#include "ThreadCall.h"

#include "ApplicationCore.h"
#include "CrossThread.h"
#include "GUIAPI.h"

#include <QMetaMethod>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <mutex>

#include <atomic>
#include <thread>

namespace {

// Raises every hub signal once, in declaration order, with sample arguments.
void emitEverySignal(API_SignalMaster* hub)
{
    // The values only need to be valid samples; the test that uses this function looks at which
    // signals arrive, not at what they carry.
    SystemStatus status;
    status.setPercentComplete(42);
    TEST test;
    test.description = QStringLiteral("white tile");
    test.num = 2;
    const QByteArray image(64, '\x7f');
    PRESSURE_SWITCH_T switches;
    switches.Switch1 = 1;
    ACCELEROMETER_ORIENTATION_T orientation;
    orientation.OrientationPosition = 3;
    Sample sample;
    sample.setFileID(11);

    // The order of these calls is compared with the order of the declarations, so a new signal
    // needs its call at the matching place.
    hub->emitTcpReconnected();
    hub->emitTcpDisconnected();
    hub->emitSadPuppy();
    hub->emitStatusUpdated(status);
    hub->emitTriggerResumeIdle();
    hub->emitTriggerMeasurement();
    hub->emitTriggerCalibration();
    hub->emitTriggerReferenceCheck();
    hub->emitTriggerSelfTest(test);
    hub->emitTriggerTargetingStart();
    hub->emitTriggerTargetingStop();
    hub->emitMeasurementStarted();
    hub->emitMeasurementComplete();
    hub->emitCalculationComplete();
    hub->emitCalibrationComplete();
    hub->emitReferenceCheckComplete();
    hub->emitSelfTestTestComplete(test, 3u);
    hub->emitSelfTestWhiteComplete();
    hub->emitSelfTestReferenceComplete();
    hub->emitSelfTestOtherComplete();
    hub->emitMeasurementIssue(-1);
    hub->emitOperationIssue(-1);
    hub->emitDisplayCalibrationPopup();
    hub->emitTemperatureWarning();
    hub->emitTargetingImageUpdated(image);
    hub->emitPressureSwitchesUpdated(switches);
    hub->emitOrientationUpdated(orientation);
    hub->emitJobInfoUpdated();
    hub->emitLockStarted();
    hub->emitGoHome();
    hub->emitGoToLabMode();
    hub->emitGoToWhiteCalibration();
    hub->emitGoToRefCheck();
    hub->emitPowerAccepted();
    hub->emitJobDeleteCurrent(7);
    hub->emitJobDeleteAllCompleted({7, 8});
    hub->emitJobDeleteAllSamples(7);
    hub->emitJobDeleteAll();
    hub->emitSampleCurrentDelete(7, 2u, 9);
    hub->emitJobUpdate();
    hub->emitLockFinished();
    hub->emitSyncScreen();
    hub->emitJobDelete(4u);
    hub->emitTriggerWifiScan();
    hub->emitAddedSample(sample);}

// Starts at methodOffset() to leave out what is inherited from QObject. Qt numbers signals in the
// order they are declared, so the rising indices are also the declaration order.
QVector<int> hubSignalIndices()
{
    QVector<int> indices;
    const QMetaObject& mo = API_SignalMaster::staticMetaObject;
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
        if (mo.method(i).methodType() == QMetaMethod::Signal)
            indices.append(i);
    }
    return indices;
}

// Records which hub signal reached it, and in which thread.
class CatchAll : public QObject
{
    Q_OBJECT
public:
    // Method indices of the same kind as hubSignalIndices() returns, so the two lists can be
    // compared directly.
    QVector<int> received;
    QVector<QThread*> threads;
public slots:
    // Takes no arguments, so signals of differing signatures can be connected to it. The index of
    // the sending signal is known only while a signal is being delivered, so it has to be read
    // here.
    void onAny()
    {
        received.append(senderSignalIndex());
        threads.append(QThread::currentThread());
    }
};

} // namespace

class tst_SignalMaster : public QObject
{
    Q_OBJECT

private:
    // The shared instance, borrowed and not deleted here.
    API_SignalMaster* hub = nullptr;
    QThread hubThread; // the hub lives in the data-manager thread at run time

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        // Comes before the tests that emit from another thread; without it Qt could not copy the
        // record types into the event queue.
        registerQueuedMetaTypes();
        hub = API_SignalMaster::instance();
        QVERIFY(hub);
        QCOMPARE(API_SignalMaster::instance(), hub);
        // Qt refuses to move an object that has a parent to another thread.
        QVERIFY(!hub->parent());
        hub->Init();
        hubThread.start();
        // From here on the hub lives in neither the test's thread nor the emitters', so no test
        // can pass just because hub and receiver share one.
        hub->moveToThread(&hubThread);
    }

    // A QThread must not be destroyed while it is running, so its event loop is ended and the end
    // awaited.
    void cleanupTestCase()
    {
        hubThread.quit();
        hubThread.wait();
    }

    // A new signal changes this number and also needs a call in emitEverySignal(); otherwise
    // everySignalQueuesItsArguments() waits for a delivery that doesn't come.
    void declaresTheHubsSignals()
    {
        // 40 raised at run time and 5 only connected; each has a forwarder (emitEverySignal).
        QCOMPARE(hubSignalIndices().size(), 45);
    }

    void startUpRegistersQueuedType_data()
    {
        QTest::addColumn<QByteArray>("typeName");
        // The hub's record arguments and the rest of the start-up list, by the
        // names the signal signatures use (queued delivery looks them up by name).
        for (const char* name : {"SystemStatus", "Sample", "TEST", "PRESSURE_SWITCH_T", "ACCELEROMETER_ORIENTATION_T",
                                 "CommandData", "ResponseData", "SYSTEM_STATE_T", "BATTERY_STATUS_T", "LANGUAGE_T",
                                 "WIFI_STATUS_T", "USB_STATUS_T", "SOUNDS", "NETWORK_DESCRIPTION_T", "QVector<int>"})
            QTest::newRow(name) << QByteArray(name);
    }

    void startUpRegistersQueuedType()
    {
        QFETCH(QByteArray, typeName);
        // The lookup by name gives UnknownType for a name that was not registered.
        QVERIFY(QMetaType::type(typeName.constData()) != QMetaType::UnknownType);
    }

    void directInTheReceiversThread()
    {
        // Lives in the test's thread. As the context of the connection it decides where the
        // functor runs.
        QObject context;
        bool ran = false;
        QThread* ranIn = nullptr;
        int percent = 0;
        connect(hub, &API_SignalMaster::StatusUpdated, &context, [&](const SystemStatus& s) {
            ran = true;
            ranIn = QThread::currentThread();
            percent = s.getPercentComplete();
        });
        SystemStatus status;
        status.setPercentComplete(17);
        hub->emitStatusUpdated(status);
        // Ran inside the emitting call, in this thread.
        QVERIFY(ran);
        QCOMPARE(ranIn, QThread::currentThread());
        QCOMPARE(percent, 17);
    }

    // The emitting thread differs from the receiver's, so the call only posts an event with a copy
    // of the status. The percentage goes from 42 to 99 after the emit, and 42 has to arrive.
    void queuedCopyFromAnotherThread()
    {
        QObject context;
        int calls = 0;
        QThread* ranIn = nullptr;
        int percent = 0;
        connect(hub, &API_SignalMaster::StatusUpdated, &context, [&](const SystemStatus& s) {
            ++calls;
            ranIn = QThread::currentThread();
            percent = s.getPercentComplete();
        });

        std::atomic<bool> ranBeforeReturn{false};
        std::thread emitter([&] {
            SystemStatus status;
            status.setPercentComplete(42);
            hub->emitStatusUpdated(status);
            // Read right after the emit: a direct call would already have raised the count.
            ranBeforeReturn = calls != 0;
            // A change after the emit must not reach the receiver: it got a copy.
            status.setPercentComplete(99);
        });
        // join() blocks this thread without running its event loop, so the posted event is still
        // waiting afterwards.
        emitter.join();
        QVERIFY(!ranBeforeReturn.load());
        QCOMPARE(calls, 0); // nothing runs until this thread's event loop turns
        // Runs the event loop while it waits, which delivers the event.
        QTRY_COMPARE(calls, 1);
        QCOMPARE(ranIn, QThread::currentThread());
        QCOMPARE(percent, 42);
    }

    void workerThreadReceiver()
    {
        // The data manager's case: direct from its own thread, queued from the user interface.
        // Everything the worker touches exists before it starts, so the
        // thread's start orders it for the sanitizer too; the functor,
        // connected after the start, says so of itself.
        std::atomic<int> calls{0};
        std::atomic<QThread*> ranIn{nullptr};
        std::atomic<int> percent{0};
        std::atomic<bool> ranInside{false};
        QThread worker;
        QObject context;
        // Moved while this thread still owns it, as an object can only be pushed away from its own
        // thread.
        context.moveToThread(&worker);
        worker.start();
        connectAcross(hub, &API_SignalMaster::StatusUpdated, &context, [&](const SystemStatus& s) {
            ranIn = QThread::currentThread();
            percent = s.getPercentComplete();
            // Raised last, so once the test sees the new count, the thread and the percentage
            // belonging to it are already stored.
            ++calls;
        });

        // The emit runs in the worker, which is also the receiver's thread, so the functor has
        // finished by the time the emit returns and the count is already 1.
        TestSupport::callInThreadOf(&context, [&] {
            SystemStatus status;
            status.setPercentComplete(5);
            hub->emitStatusUpdated(status);
            ranInside = calls.load() == 1;
        });
        QVERIFY(ranInside.load());
        QCOMPARE(ranIn.load(), &worker);
        QCOMPARE(percent.load(), 5);

        // The same signal from the test's thread goes through the worker's event queue. The later
        // change to 60 must not show, so 6 is expected.
        SystemStatus status;
        status.setPercentComplete(6);
        hub->emitStatusUpdated(status);
        status.setPercentComplete(60);
        QTRY_COMPARE(calls.load(), 2);
        QCOMPARE(ranIn.load(), &worker);
        QCOMPARE(percent.load(), 6);

        // The functor refers to locals of this test, so it is disconnected before they go. The
        // worker is then stopped before its QThread is destroyed.
        disconnect(hub, nullptr, &context, nullptr);
        worker.quit();
        QVERIFY(worker.wait(TestSupport::bound(5000)));
    }

    // Both receivers live in one thread and so share one event queue. Qt posts to them in the
    // order they were connected, so two emits must give the pair twice over and not each name in a
    // block.
    void twoReceiversInConnectionOrder()
    {
        // Declared before the worker starts, so its start orders them for the
        // thread sanitizer; std::mutex, which it sees. The functors are
        // connected after the start and say so of themselves.
        std::mutex mutex;
        // Filled in the worker and read in the test's thread, with the mutex held on both sides.
        QStringList order;
        QThread worker;
        QObject first;
        QObject second;
        first.moveToThread(&worker);
        second.moveToThread(&worker);
        worker.start();
        connectAcross(hub, &API_SignalMaster::TcpDisconnected, &first, [&] {
            std::lock_guard<std::mutex> lock(mutex);
            order << QStringLiteral("data manager");
        });
        connectAcross(hub, &API_SignalMaster::TcpDisconnected, &second, [&] {
            std::lock_guard<std::mutex> lock(mutex);
            order << QStringLiteral("poller");
        });
        hub->emitTcpDisconnected();
        hub->emitTcpDisconnected();
        // Locks only while reading the size, so the worker can append between two attempts.
        QTRY_COMPARE([&] { std::lock_guard<std::mutex> lock(mutex); return order.size(); }(), 4);
        {
            // The inner block limits the lock to the comparison; it is released before the worker
            // is stopped.
            std::lock_guard<std::mutex> lock(mutex);
            QCOMPARE(order, (QStringList{QStringLiteral("data manager"), QStringLiteral("poller"),
                                         QStringLiteral("data manager"), QStringLiteral("poller")}));
        }
        disconnect(hub, nullptr, &first, nullptr);
        disconnect(hub, nullptr, &second, nullptr);
        worker.quit();
        QVERIFY(worker.wait(TestSupport::bound(5000)));
    }

    // Emitting with nobody connected has to pass quietly, both from this thread and from another.
    void signalWithoutReceiver()
    {
        hub->emitJobUpdate();
        std::thread emitter([this] { hub->emitJobUpdate(); });
        emitter.join();
    }

    void everySignalQueuesItsArguments()
    {
        // A type missing from the start-up registration makes Qt warn "Cannot
        // queue arguments" at the emit; the warning guard turns that into a failure.
        CatchAll receiver;
        // The slot is looked up by its signature because connecting by index, as the loop below
        // does, needs a method description on both sides.
        const QMetaMethod slot = receiver.metaObject()->method(receiver.metaObject()->indexOfSlot("onAny()"));
        const QVector<int> signalIndices = hubSignalIndices();
        for (int i : signalIndices)
            QVERIFY(connect(hub, API_SignalMaster::staticMetaObject.method(i), &receiver, slot));

        // Emitted from another thread so that each signal has to be queued, which is where its
        // argument types are needed.
        std::thread emitter([this] { emitEverySignal(hub); });
        emitter.join();
        QVERIFY(receiver.received.isEmpty());
        QTRY_COMPARE(receiver.received.size(), signalIndices.size());
        // Every signal once, in the order raised, all in the receiver's thread.
        QCOMPARE(receiver.received, signalIndices);
        // The slot ran in the thread that owns the receiver and not in the emitter.
        for (QThread* t : qAsConst(receiver.threads))
            QCOMPARE(t, QThread::currentThread());
        disconnect(hub, nullptr, &receiver, nullptr);
    }

    // Sends records with distinct values from another thread and alters some of them after the
    // emit, so a lost field or a shared instead of copied record would show.
    void queuedRecordsArriveWhole()
    {
        QObject context;
        TEST gotTest;
        uint gotResult = 0;
        QByteArray gotImage;
        PRESSURE_SWITCH_T gotSwitches;
        ACCELEROMETER_ORIENTATION_T gotOrientation;
        unsigned int gotFileID = 0;
        float gotTemperature = 0.0f;
        uint gotIndex = 0;
        int gotIssue = 0;
        // Seven connections and seven emits, so 7 means that everything has arrived. The functors
        // run in the test's thread, and these plain locals need no lock.
        int calls = 0;
        connect(hub, &API_SignalMaster::SelfTestTestComplete, &context, [&](const TEST& t, uint r) {
            gotTest = t;
            gotResult = r;
            ++calls;
        });
        connect(hub, &API_SignalMaster::TargetingImageUpdated, &context, [&](const QByteArray& d) {
            gotImage = d;
            ++calls;
        });
        connect(hub, &API_SignalMaster::PressureSwitchesUpdated, &context, [&](const PRESSURE_SWITCH_T& p) {
            gotSwitches = p;
            ++calls;
        });
        connect(hub, &API_SignalMaster::OrientationUpdated, &context, [&](const ACCELEROMETER_ORIENTATION_T& o) {
            gotOrientation = o;
            ++calls;
        });
        connect(hub, &API_SignalMaster::AddedSample, &context, [&](const Sample& s) {
            gotFileID = s.getFileID();
            gotTemperature = s.getTemperature();
            ++calls;
        });
        connect(hub, &API_SignalMaster::JobDelete, &context, [&](uint i) {
            gotIndex = i;
            ++calls;
        });
        connect(hub, &API_SignalMaster::MeasurementIssue, &context, [&](int issue) {
            gotIssue = issue;
            ++calls;
        });

        // 482 * 348 * 3 is 503208 bytes. The marks in the first and last byte, together with the
        // full comparison, show an image that was cut short or shifted.
        QByteArray image(482 * 348 * 3, '\0');
        image[0] = 'a';
        image[image.size() - 1] = 'z';
        std::thread emitter([&] {
            TEST test;
            test.description = QStringLiteral("effect tile");
            test.deviceLocation = 1;
            test.approxDuration = 30;
            test.num = 7;
            test.result = 9;
            // The largest 32-bit value shows that the result stays unsigned on its way.
            hub->emitSelfTestTestComplete(test, 0xFFFFFFFFu);
            // Cleared after the emit; the receiver must still get "effect tile".
            test.description.clear();
            hub->emitTargetingImageUpdated(image);
            PRESSURE_SWITCH_T switches;
            switches.Switch1 = 1;
            switches.Switch2 = 0;
            switches.Switch3 = 1;
            hub->emitPressureSwitchesUpdated(switches);
            ACCELEROMETER_ORIENTATION_T orientation;
            orientation.OrientationX = -5;
            orientation.OrientationY = 6;
            orientation.OrientationZ = -7;
            orientation.OrientationPosition = 2;
            orientation.OrientationAcceleration = 300;
            hub->emitOrientationUpdated(orientation);
            Sample sample;
            sample.setFileID(1234);
            sample.setTemperature(23.5f);
            hub->emitAddedSample(sample);
            // Comes after the emit, so the receiver has to see 1234 and not 1.
            sample.setFileID(1);
            hub->emitJobDelete(65535u);
            hub->emitMeasurementIssue(-92934);
        });
        emitter.join();
        QTRY_COMPARE(calls, 7);

        QCOMPARE(gotTest.description, QStringLiteral("effect tile"));
        QCOMPARE(gotTest.deviceLocation, 1u);
        QCOMPARE(gotTest.approxDuration, 30u);
        QCOMPARE(gotTest.num, 7u);
        QCOMPARE(gotTest.result, 9u);
        QCOMPARE(gotResult, 0xFFFFFFFFu);
        QCOMPARE(gotImage, image);
        // Switch2 is left at its default, which has to equal the 0 that was sent for the records
        // to match.
        PRESSURE_SWITCH_T expectedSwitches;
        expectedSwitches.Switch1 = 1;
        expectedSwitches.Switch3 = 1;
        QVERIFY(gotSwitches == expectedSwitches);
        QCOMPARE(gotOrientation.OrientationX, -5);
        QCOMPARE(gotOrientation.OrientationY, 6);
        QCOMPARE(gotOrientation.OrientationZ, -7);
        QCOMPARE(gotOrientation.OrientationPosition, 2);
        QCOMPARE(gotOrientation.OrientationAcceleration, 300);
        QCOMPARE(gotFileID, 1234u);
        QCOMPARE(gotTemperature, 23.5f);
        QCOMPARE(gotIndex, 65535u);
        QCOMPARE(gotIssue, -92934);
    }
};

// The .moc include that follows supplies the meta-object code for both Q_OBJECT classes declared
// in this source, the test and CatchAll.
VELMARIN_TEST_GUILESS_MAIN(tst_SignalMaster)
#include "tst_signalmaster.moc"
