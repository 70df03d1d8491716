#include "DaddyPanel.h"
#include "DataManager.h"
#include "GUIAPI.h"
#include "JobFreeTextEditScreen.h"
#include "JobListScreen.h"
#include "JobNameEditScreen.h"
#include "JobTagEditScreen.h"
#include "JobTagFreeEditScreen.h"
#include "LocaleHelper.h"
#include "LockScreen.h"
#include "NotificationPopup.h"
#include "CalibrationWizard.h"
#include "CalibrationWizardScreen.h"
#include "CoverCheck.h"
#include "SelfTestScreen.h"
#include "SadPuppyScreen.h"
#include "ScreenMaster.h"
#include "UnansweredKeeper.h"
#include "SoundRecorder.h"
#include "SyncObject.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QMap>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <thread>

namespace {
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList classNames(const ScreenMaster& master)
{
    QStringList names;
    for (QWidget* w : master.screens())
        names << QString::fromLatin1(w->metaObject()->className());
    return names;
}

// Every screen inactive but the top one, which is current.
bool onlyTopActive(const ScreenMaster& master)
{
    const QList<QWidget*> screens = master.screens();
    if (screens.isEmpty() || master.currentScreen() != screens.last())
        return false;
    for (int i = 0; i < screens.size(); ++i) {
        auto* screen = qobject_cast<DaddyPanel*>(screens.at(i));
        if (!screen || screen->GetActiveStatus() != (i == screens.size() - 1))
            return false;
    }
    return true;
}

DaddyPanel* top(const ScreenMaster& master)
{
    return qobject_cast<DaddyPanel*>(master.currentScreen());
}

const QString JL = QStringLiteral("JobListScreen");

// Identifier of the stand-in below; the built-in table builds nothing for it.
const SCREEN_ID_T kSelfClosingId = SCREEN_ID_T(NUM_SCREEN_IDS + 1);

enum CloseWay { ByCloseScreen, ByOwnSignal, ByGoingHome, ByReplacement };

// One more job than the job list loads without its overlay.
QVector<Job> moreJobsThanTheListShowsAtOnce()
{
    QVector<Job> many;
    for (int i = 0; i <= JobListScreen::kManyJobs; ++i) {
        Job job;
        job.setDBIndex(i + 1);
        job.setName(QStringLiteral("Job%1").arg(i));
        job.setFileID(QStringLiteral("f%1").arg(i));
        many.append(job);
    }
    return many;
}

// A screen that finds nothing to show and asks to leave from its constructor.
class SelfClosingScreen : public DaddyPanel
{
public:
    SelfClosingScreen(CloseWay way, QWidget* parent)
        : DaddyPanel(parent)
    {
        switch (way) {
        case ByCloseScreen:
            CloseScreen();
            break;
        case ByOwnSignal:
            emit CloseScreenSignal(this);
            break;
        case ByGoingHome:
            onGoHome();
            break;
        case ByReplacement:
            CloseAndGotoScreen(SAMPLE_VIEW_SCREEN_ID);
            break;
        }
    }
};

// A screen that notes every hub job update that reaches it, and whether it
// took it for the active screen then.
class ListeningScreen : public DaddyPanel
{
    Q_OBJECT
public:
    using DaddyPanel::DaddyPanel;
    void onUpdateScreen() override { heard.append(GetActiveStatus()); }
    void onCoverGone() override { coveredWhenCoverGone.append(isCovered()); }
    QList<bool> heard;
    QList<bool> coveredWhenCoverGone;
};

// A screen that, made active again, reloads the jobs at once as the job list
// does: the hub's update goes out from this thread, straight to every screen.
class ReloadingScreen : public DaddyPanel
{
    Q_OBJECT
public:
    using DaddyPanel::DaddyPanel;
    void SetActiveStatus(bool active) override
    {
        DaddyPanel::SetActiveStatus(active);
        if (active)
            API_SignalMaster::instance()->emitJobInfoUpdated();
    }
};

// A screen that asks its question as it is made, as the calibration
// question's screen does.
class QuestioningScreen : public DaddyPanel
{
    Q_OBJECT
public:
    explicit QuestioningScreen(QWidget* parent)
        : DaddyPanel(parent)
    {
        PopupPanel* question = popupFactory().notificationPopup(parentWidget(), DaddyPanelPopupFactory::Notification,
                                                                QStringLiteral("OK"), QStringLiteral("Calibrate?"),
                                                                QStringLiteral("Calibration needed"));
        connect(qobject_cast<NotificationPopup*>(question), &NotificationPopup::btnClicked, this,
                qOverload<>(&DaddyPanel::onClosePopup));
        onAddPopup(question);
    }
};

const SCREEN_ID_T kListeningId = SCREEN_ID_T(NUM_SCREEN_IDS + 2);
const SCREEN_ID_T kReloadingId = SCREEN_ID_T(NUM_SCREEN_IDS + 3);
const SCREEN_ID_T kQuestioningId = SCREEN_ID_T(NUM_SCREEN_IDS + 4);

// Installs the two stand-ins above for the test's lifetime.
class StandInBuilder
{
public:
    StandInBuilder()
    {
        ScreenMaster::setScreenBuilder([](SCREEN_ID_T id, QWidget* parent) -> QWidget* {
            if (id == kListeningId)
                return new ListeningScreen(parent);
            if (id == kReloadingId)
                return new ReloadingScreen(parent);
            if (id == kQuestioningId)
                return new QuestioningScreen(parent);
            // The screen a job's end replaces, and the one online mode opens.
            if (id == TARGETING_SCREEN_ID) {
                auto* screen = new ListeningScreen(parent);
                screen->setObjectName(QStringLiteral("TargetingStandIn"));
                return screen;
            }
            return nullptr;
        });
    }
    ~StandInBuilder() { ScreenMaster::setScreenBuilder({}); }
};

// The screen holds the box as its text message or as one of its popups.
bool holds(const DaddyPanel* screen, const PopupPanel* box)
{
    return screen && box && (screen->messageBox() == box || screen->popups().contains(const_cast<PopupPanel*>(box)));
}

// What lies over the screen, as the operator reads it: each notice's text,
// any other cover by its class.
QStringList coverTexts(const DaddyPanel* screen)
{
    QStringList texts;
    for (QWidget* cover : screen->covers()) {
        auto* notice = qobject_cast<NotificationPopup*>(cover);
        texts << (notice ? notice->messageText() : QString::fromLatin1(cover->metaObject()->className()));
    }
    return texts;
}

// Each kind of what the operator must answer, raised while the screen is on
// top; the box, or null when it is still on its way.
using RaiseUnanswered = std::function<QPointer<PopupPanel>(ScreenMaster& master, DaddyPanel* shower)>;
QMap<QString, RaiseUnanswered> unansweredKinds()
{
    static int raised = 0;
    QMap<QString, RaiseUnanswered> kinds;
    kinds.insert(QStringLiteral("the text message"), [](ScreenMaster&, DaddyPanel* shower) {
        emit DataManager::instance()->showMessageBox(QString(), QStringLiteral("Lamp change due %1").arg(++raised));
        QCoreApplication::processEvents();
        return QPointer<PopupPanel>(shower->messageBox());
    });
    // Sent from the data-manager side as the screen begins to leave: it
    // waits in the queue until the way below has run.
    kinds.insert(QStringLiteral("the text message, queued as the screen leaves"), [](ScreenMaster&, DaddyPanel*) {
        std::thread([] {
            emit DataManager::instance()->showMessageBox(QString(), QStringLiteral("Filter change due %1").arg(++raised));
        }).join();
        return QPointer<PopupPanel>();
    });
    kinds.insert(QStringLiteral("a notice"), [](ScreenMaster& master, DaddyPanel* shower) {
        master.onShowNotice(QStringLiteral("Not Saved"), QStringLiteral("Tags not saved %1").arg(++raised));
        return QPointer<PopupPanel>(shower->popups().value(shower->popups().size() - 1));
    });
    kinds.insert(QStringLiteral("the upload notice"), [](ScreenMaster&, DaddyPanel* shower) {
        emit SyncObject::instance()->syncJobFailed(QStringLiteral("Hood %1").arg(++raised), false);
        for (PopupPanel* popup : shower->popups()) {
            if (popup->objectName() == QLatin1String("UploadFailedPopup"))
                return QPointer<PopupPanel>(popup);
        }
        return QPointer<PopupPanel>();
    });
    kinds.insert(QStringLiteral("the job-gone notice"), [](ScreenMaster&, DaddyPanel* shower) {
        return QPointer<PopupPanel>(shower->onMeasurementIssue(int(STATUS_JOB_DOES_NOT_EXIST)));
    });
    // The issue table's error and warning, and a refusal the table does not
    // name, as the screen on top says them.
    kinds.insert(QStringLiteral("an issue's error"), [](ScreenMaster&, DaddyPanel* shower) {
        return QPointer<PopupPanel>(shower->onMeasurementIssue(2036));
    });
    kinds.insert(QStringLiteral("an issue's warning"), [](ScreenMaster&, DaddyPanel* shower) {
        return QPointer<PopupPanel>(shower->onMeasurementIssue(2034));
    });
    kinds.insert(QStringLiteral("a refusal"), [](ScreenMaster&, DaddyPanel* shower) {
        return QPointer<PopupPanel>(shower->onMeasurementIssue(int(STATUS_BAD_CMD_ARG)));
    });
    return kinds;
}

// Each way the screen on top (the targeting stand-in) can go.
using Leave = std::function<void(ScreenMaster& master, DaddyPanel* shower)>;
QMap<QString, Leave> waysOfLeaving()
{
    API_SignalMaster* hub = API_SignalMaster::instance();
    QMap<QString, Leave> ways;
    ways.insert(QStringLiteral("the job's end"),
                [](ScreenMaster&, DaddyPanel* shower) { shower->CloseAndGotoScreen(JOB_MEASURE_SCREEN_ID); });
    ways.insert(QStringLiteral("the way home"), [hub](ScreenMaster&, DaddyPanel*) { hub->emitGoHome(); });
    ways.insert(QStringLiteral("a calibration request"),
                [hub](ScreenMaster&, DaddyPanel*) { hub->emitGoToWhiteCalibration(); });
    ways.insert(QStringLiteral("the lock"), [hub](ScreenMaster&, DaddyPanel*) { hub->emitLockStarted(); });
    ways.insert(QStringLiteral("online mode"), [hub](ScreenMaster&, DaddyPanel*) { hub->emitGoToLabMode(); });
    ways.insert(QStringLiteral("a screen pushed over"),
                [](ScreenMaster& master, DaddyPanel*) { master.onAddScreenToStack(kListeningId); });
    ways.insert(QStringLiteral("a screen pushed over, then closed"), [](ScreenMaster& master, DaddyPanel*) {
        qobject_cast<DaddyPanel*>(master.onAddScreenToStack(kListeningId))->CloseScreen();
    });
    ways.insert(QStringLiteral("closed"), [](ScreenMaster&, DaddyPanel* shower) { shower->CloseScreen(); });
    // The error screen in between; the link's signal without a data manager
    // that would synchronise here, then the synchronisation's way home.
    ways.insert(QStringLiteral("the link lost and back"), [hub](ScreenMaster& master, DaddyPanel*) {
        hub->emitSadPuppy();
        QCoreApplication::processEvents();
        QVERIFY(QMetaObject::invokeMethod(&master, "onLinkBack"));
        hub->emitGoHome();
    });
    return ways;
}

// Installs a builder of self-closing screens for the test's lifetime.
class SelfClosingBuilder
{
public:
    explicit SelfClosingBuilder(CloseWay way)
    {
        ScreenMaster::setScreenBuilder([this, way](SCREEN_ID_T id, QWidget* parent) -> QWidget* {
            if (id != kSelfClosingId)
                return nullptr;
            auto* screen = new SelfClosingScreen(way, parent);
            built.append(screen);
            return screen;
        });
    }
    ~SelfClosingBuilder() { ScreenMaster::setScreenBuilder({}); }
    QList<QPointer<QWidget>> built;
};
} // namespace

#define CHECK_STACK(master, ...)                                       \
    do {                                                               \
        QCOMPARE(classNames(master), (QStringList{__VA_ARGS__}));      \
        QVERIFY(onlyTopActive(master));                                \
    } while (0)

class tst_ScreenMaster : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SoundRecorder> m_recorder;
    QFont m_font;

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        registerWidgetQueuedMetaTypes();
        m_recorder = std::make_unique<SoundRecorder>();
        m_font = QApplication::font();
        // The job details screen stays only while it has a job to show.
        Job job;
        job.setDBIndex(1);
        job.setName(QStringLiteral("Stack"));
        job.setFileID(QStringLiteral("local_0001"));
        DataManager::instance()->setJobList({job});
        DataManager::instance()->setActiveJob(0);
    }

    void cleanupTestCase()
    {
        // No stand-in sound may outlive the test.
        QVERIFY(m_recorder->silence());
    }

    void cleanup()
    {
        flushDeletes();
        QApplication::setFont(m_font);
    }

    void startsWithTheJobListAlone()
    {
        ScreenMaster master;
        QCOMPARE(master.objectName(), QStringLiteral("ScreenMaster"));
        QCOMPARE(master.size(), QSize(320, 480));
        QVERIFY(master.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(master.centralWidget() && master.centralWidget()->objectName() == QStringLiteral("centralwidget"));
        CHECK_STACK(master, JL);
        QCOMPARE(master.currentScreen()->parentWidget(), &master);
        QCOMPARE(QMetaType::type("SCREEN_ID"), qMetaTypeId<SCREEN_ID_T>());
        QVERIFY(QMetaType::type("PopupPanel*") != QMetaType::UnknownType);
    }

    void scriptedNavigationKeepsTheJobListAtTheBottom()
    {
        ScreenMaster master;
        QPointer<QWidget> jobList = master.currentScreen();

        master.onAddScreenToStack(JOB_MEASURE_SCREEN_ID);
        CHECK_STACK(master, JL, QStringLiteral("JobMeasureScreen"));
        top(master)->GotoScreen(SAMPLE_VIEW_SCREEN_ID);
        CHECK_STACK(master, JL, QStringLiteral("JobMeasureScreen"), QStringLiteral("SampleViewScreen"));

        // A replacement: the new screen is on top before the old one goes.
        QPointer<DaddyPanel> sampleView = top(master);
        sampleView->CloseAndGotoScreen(IMAGE_VIEW_SCREEN_ID);
        CHECK_STACK(master, JL, QStringLiteral("JobMeasureScreen"), QStringLiteral("ImageViewScreen"));
        flushDeletes();
        QVERIFY(!sampleView);

        QPointer<DaddyPanel> imageView = top(master);
        imageView->CloseScreen();
        CHECK_STACK(master, JL, QStringLiteral("JobMeasureScreen"));
        flushDeletes();
        QVERIFY(!imageView);

        master.onCloseCurrentScreen();
        CHECK_STACK(master, JL);
        master.onCloseCurrentScreen();
        CHECK_STACK(master, JL);

        master.onAddScreenToStack(CONFIG_MAIN_SCREEN_ID);
        master.onAddScreenToStack(SELF_TEST_SCREEN_LIFTED_ID);
        master.onAddScreenToStack(LOCK_SCREEN_ID);
        CHECK_STACK(master, JL, QStringLiteral("ConfigMainScreen"), QStringLiteral("SelfTestScreen"),
                    QStringLiteral("LockScreen"));
        top(master)->onGoHome();
        CHECK_STACK(master, JL);
        master.onGotoHomeScreen();
        CHECK_STACK(master, JL);

        master.onAddScreenToStack(JOB_NAME_SCREEN_ID);
        API_SignalMaster::instance()->emitGoToLabMode();
        CHECK_STACK(master, JL, QStringLiteral("TargetingScreen"));
        API_SignalMaster::instance()->emitGoHome();
        CHECK_STACK(master, JL);
        flushDeletes();
        QCOMPARE(master.currentScreen(), jobList.data());
    }

    void theLastScreenIsNeverRemoved()
    {
        ScreenMaster master;
        auto* jobList = top(master);
        jobList->CloseScreen();
        flushDeletes();
        CHECK_STACK(master, JL);
        QCOMPARE(top(master), jobList);
    }

    void identifiersThatBuildNothing_data()
    {
        QTest::addColumn<int>("id");
        for (int id = POPUPS_SCREEN_ID; id <= CAL_NEEDED_POPUP_SCREEN_ID; ++id)
            QTest::addRow("%d", id) << id;
        QTest::newRow("count") << int(NUM_SCREEN_IDS);
        QTest::newRow("25") << 25;
        QTest::newRow("-1") << -1;
        QTest::newRow("1000") << 1000;
    }

    void identifiersThatBuildNothing()
    {
        QFETCH(int, id);
        ScreenMaster master;
        master.onAddScreenToStack(CONFIG_MAIN_SCREEN_ID);
        const QList<QWidget*> before = master.screens();
        const int childCount = master.children().size();
        QVERIFY(!master.onAddScreenToStack(SCREEN_ID_T(id)));
        QCOMPARE(master.screens(), before);
        QCOMPARE(master.children().size(), childCount);
        QVERIFY(onlyTopActive(master));

        // A replacement by nothing still closes the old screen.
        QPointer<QWidget> config = master.currentScreen();
        master.onRemoveAndAddScreenToStack(config, SCREEN_ID_T(id));
        CHECK_STACK(master, JL);
        flushDeletes();
        QVERIFY(!config);
    }

    void screenClosedWhileBuiltStaysOff_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<QStringList>("after");
        const QString measure = QStringLiteral("JobMeasureScreen");
        QTest::newRow("closes itself") << int(ByCloseScreen) << QStringList{JL, measure};
        QTest::newRow("raises its close signal itself") << int(ByOwnSignal) << QStringList{JL, measure};
        QTest::newRow("goes home") << int(ByGoingHome) << QStringList{JL};
        QTest::newRow("asks for a replacement")
            << int(ByReplacement) << QStringList{JL, measure, QStringLiteral("SampleViewScreen")};
    }

    void screenClosedWhileBuiltStaysOff()
    {
        QFETCH(int, way);
        QFETCH(QStringList, after);
        ScreenMaster master;
        master.onAddScreenToStack(JOB_MEASURE_SCREEN_ID);
        SelfClosingBuilder builder{CloseWay(way)};

        QVERIFY(!master.onAddScreenToStack(kSelfClosingId));
        QCOMPARE(builder.built.size(), 1);
        QCOMPARE(classNames(master), after);
        QVERIFY(onlyTopActive(master));
        QVERIFY(!master.screens().contains(builder.built.first()));
        flushDeletes();
        QVERIFY(!builder.built.first());
        QCOMPARE(classNames(master), after);
        QVERIFY(onlyTopActive(master));
    }

    void replacementThatClosesWhileBuiltStillClosesTheOld()
    {
        ScreenMaster master;
        master.onAddScreenToStack(JOB_MEASURE_SCREEN_ID);
        master.onAddScreenToStack(CONFIG_MAIN_SCREEN_ID);
        SelfClosingBuilder builder(ByCloseScreen);

        // The old screen already counts as closing: left behind it would
        // ignore every further request to leave.
        auto* config = top(master);
        config->CloseAndGotoScreen(kSelfClosingId);
        CHECK_STACK(master, JL, QStringLiteral("JobMeasureScreen"));
        QCOMPARE(builder.built.size(), 1);
        flushDeletes();
        QVERIFY(!builder.built.first());
        CHECK_STACK(master, JL, QStringLiteral("JobMeasureScreen"));
    }

    void factoryBuildsEveryScreen_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("objectName");
        auto row = [](int id, const char* cls, const char* obj) {
            QTest::addRow("%d %s", id, cls) << id << QString::fromLatin1(cls) << QString::fromLatin1(obj);
        };
        row(JOB_LIST_SCREEN_ID, "JobListScreen", "JobListScreen");
        row(JOB_NAME_SCREEN_ID, "JobNameEditScreen", "JobNameEditScreen");
        for (int id = JOB_TAGS_1_SCREEN_ID; id <= JOB_TAGS_3_SCREEN_ID; ++id)
            row(id, "JobTagEditScreen", "JobTagEditScreen");
        for (int id = JOB_TAGS_1_FREE_EDIT_SCREEN_ID; id <= JOB_TAGS_3_FREE_EDIT_SCREEN_ID; ++id)
            row(id, "JobTagFreeEditScreen", "JobTagFreeEditScreen");
        row(JOB_FREE_TEXT_SCREEN_ID, "JobFreeTextEditScreen", "JobFreeTextEditScreen");
        row(JOB_MEASURE_SCREEN_ID, "JobMeasureScreen", "JobMeasureScreen");
        row(SAMPLE_VIEW_SCREEN_ID, "SampleViewScreen", "SampleViewScreen");
        row(IMAGE_VIEW_SCREEN_ID, "ImageViewScreen", "ImageViewScreen");
        row(TARGETING_SCREEN_ID, "TargetingScreen", "TargetingScreen");
        row(SYNC_SCREEN_ID, "SyncScreen", "LockScreen");
        row(LOCK_SCREEN_ID, "LockScreen", "LockScreen");
        row(CONFIG_MAIN_SCREEN_ID, "ConfigMainScreen", "ConfigMainScreen");
        row(CAL_WIZARD_SCREEN_ID, "CalibrationWizard", "CalibrationWizard");
        for (int id = CAL_WIZARD_STEPS_INSTRUCTIONS_ID; id <= CAL_WIZARD_STEPS_SELF_TEST_OTHER_INSTRUCTIONS_ID; ++id)
            row(id, "CalibrationWizardScreen", "CalibrationWizardScreen");
        for (int id = SELF_TEST_SCREEN_WHITE_ID; id <= SELF_TEST_SCREEN_LIFTED_ID; ++id)
            row(id, "SelfTestScreen", "SelfTestScreen");
        row(RESTORE_FACTORY_SETTINGS_POPUP_SCREEN_ID, "RestoreFactorySettingsPopup", "RestoreFactorySettingsPopup");
        row(DELETE_ALL_SAMPLES_POPUP_SCREEN_ID, "DeleteAllSamplesPopup", "DeleteAllSamplesPopup");
        row(SAD_PUPPY_POPUP_SCREEN_ID, "SadPuppyScreen", "SadPuppyScreen");
    }

    void factoryBuildsEveryScreen()
    {
        QFETCH(int, id);
        QFETCH(QString, className);
        QFETCH(QString, objectName);
        ScreenMaster master;
        QWidget* screen = master.onAddScreenToStack(SCREEN_ID_T(id));
        QVERIFY(qobject_cast<DaddyPanel*>(screen));
        QCOMPARE(QString::fromLatin1(screen->metaObject()->className()), className);
        QCOMPARE(screen->objectName(), objectName);
        QCOMPARE(screen->parentWidget(), &master);
        QCOMPARE(screen->geometry(), QRect(0, 0, 320, 480));
        QVERIFY(onlyTopActive(master));
        if (auto* tags = qobject_cast<JobTagEditScreen*>(screen))
            QCOMPARE(int(tags->tagState()), (id - JOB_TAGS_1_SCREEN_ID));
        if (auto* tags = qobject_cast<JobTagFreeEditScreen*>(screen))
            QCOMPARE(int(tags->tagState()), (id - JOB_TAGS_1_FREE_EDIT_SCREEN_ID));
        if (auto* step = qobject_cast<CalibrationWizardScreen*>(screen))
            QCOMPARE(int(step->state()), (id - CAL_WIZARD_STEPS_INSTRUCTIONS_ID));
        if (auto* test = qobject_cast<SelfTestScreen*>(screen))
            QCOMPARE(int(test->type()), (id - SELF_TEST_SCREEN_WHITE_ID));
        if (auto* sync = qobject_cast<SyncScreen*>(screen))
            QCOMPARE(sync->selfCloseTimer()->interval(), 1500);
        else if (auto* lock = qobject_cast<LockScreen*>(screen))
            QVERIFY(!lock->selfCloseTimer()->isActive());
    }

    void lockStartedTwiceLeavesOneLockScreen()
    {
        ScreenMaster master;
        master.onAddScreenToStack(JOB_MEASURE_SCREEN_ID);
        API_SignalMaster::instance()->emitLockStarted();
        API_SignalMaster::instance()->emitLockStarted();
        CHECK_STACK(master, JL, QStringLiteral("JobMeasureScreen"), QStringLiteral("LockScreen"));
        // The lock leaves through home.
        API_SignalMaster::instance()->emitGoHome();
        CHECK_STACK(master, JL);
    }

    void lockAndSyncAreToldApartByClass()
    {
        ScreenMaster master;
        master.onGotoLockScreen();
        master.onGotoSyncScreen();
        master.onGotoSyncScreen();
        CHECK_STACK(master, JL, QStringLiteral("LockScreen"), QStringLiteral("SyncScreen"));
        // A sync screen on top does not count as the lock screen.
        master.onGotoLockScreen();
        CHECK_STACK(master, JL, QStringLiteral("LockScreen"), QStringLiteral("SyncScreen"), QStringLiteral("LockScreen"));
        master.onCloseLockScreen();
        CHECK_STACK(master, JL, QStringLiteral("LockScreen"), QStringLiteral("SyncScreen"));
        API_SignalMaster::instance()->emitLockFinished();
        CHECK_STACK(master, JL, QStringLiteral("SyncScreen"));
        master.onCloseLockScreen();
        CHECK_STACK(master, JL, QStringLiteral("SyncScreen"));
    }

    void syncScreenOnTheStackClosesItself()
    {
        ScreenMaster master;
        API_SignalMaster::instance()->emitSyncScreen();
        auto* sync = qobject_cast<SyncScreen*>(master.currentScreen());
        QVERIFY(sync);
        QVERIFY(QMetaObject::invokeMethod(const_cast<QTimer*>(sync->selfCloseTimer()), "timeout"));
        CHECK_STACK(master, JL);
    }

    void sadPuppyTwiceLeavesOneErrorScreen()
    {
        ScreenMaster master;
        master.onAddScreenToStack(CONFIG_MAIN_SCREEN_ID);
        API_SignalMaster::instance()->emitSadPuppy();
        CHECK_STACK(master, JL, QStringLiteral("SadPuppyScreen"));
        QPointer<QWidget> first = master.currentScreen();
        API_SignalMaster::instance()->emitSadPuppy();
        CHECK_STACK(master, JL, QStringLiteral("SadPuppyScreen"));
        QVERIFY(master.currentScreen() != first.data());
        flushDeletes();
        QVERIFY(!first);
    }

    void errorScreenStaysUntilTheServiceIsBack_data()
    {
        QTest::addColumn<bool>("screenAbove");
        QTest::newRow("the error screen on top") << false;
        QTest::newRow("a calibration request's screen above it") << true;
    }

    void errorScreenStaysUntilTheServiceIsBack()
    {
        QFETCH(bool, screenAbove);
        ScreenMaster master;
        master.onAddScreenToStack(CONFIG_MAIN_SCREEN_ID);
        API_SignalMaster* hub = API_SignalMaster::instance();
        hub->emitSadPuppy();
        CHECK_STACK(master, JL, QStringLiteral("SadPuppyScreen"));
        if (screenAbove) {
            hub->emitDisplayCalibrationPopup();
            CHECK_STACK(master, JL, QStringLiteral("SadPuppyScreen"), QStringLiteral("CalibrationWizard"));
        }
        // The way home asked for while the service is gone: what lies above
        // the error screen goes, the error screen stays.
        hub->emitGoHome();
        CHECK_STACK(master, JL, QStringLiteral("SadPuppyScreen"));
        hub->emitGoHome();
        CHECK_STACK(master, JL, QStringLiteral("SadPuppyScreen"));

        // Connected again (the link's signal, without a data manager that
        // would synchronise here): the synchronisation's way home takes it away.
        QVERIFY(QMetaObject::invokeMethod(&master, "onLinkBack"));
        hub->emitGoHome();
        CHECK_STACK(master, JL);
    }

    void errorScreensButtonStillLeadsHome()
    {
        ScreenMaster master;
        API_SignalMaster::instance()->emitSadPuppy();
        auto* puppy = qobject_cast<SadPuppyScreen*>(master.currentScreen());
        QVERIFY(puppy);
        QTest::mouseClick(puppy->findChild<QPushButton*>(QStringLiteral("Btn")), Qt::LeftButton);
        CHECK_STACK(master, JL);
    }

    void calibrationRequests()
    {
        ScreenMaster master;
        master.onAddScreenToStack(CONFIG_MAIN_SCREEN_ID);
        API_SignalMaster::instance()->emitGoToWhiteCalibration();
        CHECK_STACK(master, JL, QStringLiteral("CalibrationWizardScreen"));
        auto* step = qobject_cast<CalibrationWizardScreen*>(master.currentScreen());
        QCOMPARE(step->state(), CALIBRATION_WHITE_STATE);
        // Already in a calibration step: neither request changes anything.
        API_SignalMaster::instance()->emitGoToWhiteCalibration();
        API_SignalMaster::instance()->emitGoToRefCheck();
        QCOMPARE(master.currentScreen(), step);
        CHECK_STACK(master, JL, QStringLiteral("CalibrationWizardScreen"));

        master.onAddScreenToStack(JOB_MEASURE_SCREEN_ID);
        API_SignalMaster::instance()->emitGoToRefCheck();
        CHECK_STACK(master, JL, QStringLiteral("CalibrationWizardScreen"));
        QCOMPARE(qobject_cast<CalibrationWizardScreen*>(master.currentScreen())->state(),
                 CALIBRATION_REFERENCE_CHECK_STATE);

        // The service's request for a calibration opens no second wizard
        // over a running one, but goes on top of any other screen.
        API_SignalMaster::instance()->emitDisplayCalibrationPopup();
        CHECK_STACK(master, JL, QStringLiteral("CalibrationWizardScreen"));
        master.onGotoHomeScreen();
        master.onAddScreenToStack(JOB_MEASURE_SCREEN_ID);
        API_SignalMaster::instance()->emitDisplayCalibrationPopup();
        CHECK_STACK(master, JL, QStringLiteral("JobMeasureScreen"), QStringLiteral("CalibrationWizard"));
        API_SignalMaster::instance()->emitDisplayCalibrationPopup();
        CHECK_STACK(master, JL, QStringLiteral("JobMeasureScreen"), QStringLiteral("CalibrationWizard"));
    }

    void onlyTheTopScreenTakesAnIssue()
    {
        ScreenMaster master;
        master.onAddScreenToStack(JOB_MEASURE_SCREEN_ID);
        API_SignalMaster::instance()->emitMeasurementIssue(15);
        CHECK_STACK(master, JL, QStringLiteral("JobMeasureScreen"), QStringLiteral("CalibrationWizard"));
        API_SignalMaster::instance()->emitMeasurementIssue(2036);
        auto* wizard = top(master);
        QCOMPARE(wizard->popups().size(), 1);
        for (QWidget* w : master.screens())
            QCOMPARE(qobject_cast<DaddyPanel*>(w)->popups().size(), w == wizard ? 1 : 0);
        // Home deletes the screens above the job list; the issue's notice,
        // not yet read, goes on to the job list.
        QPointer<PopupPanel> popup = wizard->popups().at(0);
        QPointer<DaddyPanel> gone(wizard);
        master.onGotoHomeScreen();
        flushDeletes();
        QVERIFY(!gone);
        QVERIFY(popup);
        QCOMPARE(top(master)->popups(), QVector<PopupPanel*>{popup.data()});
    }

    // A screen's covers rise with it. Pushed over, none of them is shown
    // over the screen on top; on top again they lie over it in the order
    // they came, where a tap reaches them. What a covered screen adds
    // meanwhile waits, hidden, until it is on top.
    void coversRiseWithTheirScreen_data()
    {
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<bool>("addedWhileCovered");
        const QString popup = QStringLiteral("popup");
        QTest::newRow("a popup") << QStringList{popup} << false;
        QTest::newRow("two popups, the newer over the older") << QStringList{popup, popup} << false;
        QTest::newRow("a popup, then the lock overlay") << QStringList{popup, QStringLiteral("lock")} << false;
        QTest::newRow("the calibrating overlay, then a popup") << QStringList{QStringLiteral("calibrating"), popup}
                                                               << false;
        QTest::newRow("a popup added while covered") << QStringList{popup} << true;
        QTest::newRow("the lock overlay and a popup added while covered")
            << QStringList{QStringLiteral("lock"), popup} << true;
    }

    void coversRiseWithTheirScreen()
    {
        QFETCH(QStringList, kinds);
        QFETCH(bool, addedWhileCovered);
        // A shown screen holds the keyboard, which the offscreen platform cannot grab.
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("does not support grabbing the keyboard")));
        StandInBuilder builder;
        ScreenMaster master;
        master.show();
        QVERIFY(QTest::qWaitForWindowExposed(&master));
        QPointer<DaddyPanel> lower(qobject_cast<DaddyPanel*>(master.onAddScreenToStack(kListeningId)));
        QVERIFY(lower);
        QVector<QWidget*> held;
        auto addAll = [&] {
            for (const QString& kind : kinds) {
                if (kind == QLatin1String("popup")) {
                    PopupPanel* popup = DaddyPanel::popupFactory().notificationPopup(
                        &master, DaddyPanelPopupFactory::Notification, QStringLiteral("OK"), QStringLiteral("Header"),
                        QStringLiteral("Message %1").arg(held.size()));
                    lower->onAddPopup(popup);
                    held << popup;
                } else if (kind == QLatin1String("lock")) {
                    lower->onShowLockScreen();
                    held << lower->lockScreen();
                } else {
                    lower->onShowCalScreen();
                    held << lower->calScreen();
                }
                QVERIFY(held.last());
            }
        };
        if (!addedWhileCovered) {
            addAll();
            QVERIFY2(coverFault(master).isEmpty(), qPrintable(coverFault(master)));
        }
        QPointer<QWidget> upper = master.onAddScreenToStack(kListeningId);
        QVERIFY(upper);
        if (addedWhileCovered)
            addAll();
        QCOMPARE(lower->covers(), held);
        QVERIFY2(coverFault(master).isEmpty(), qPrintable(coverFault(master)));
        for (QWidget* cover : qAsConst(held))
            QVERIFY2(!cover->isVisible(), qPrintable(cover->metaObject()->className()));
        // The operator's tap lands on the screen on top.
        QWidget* hit = QApplication::widgetAt(upper->mapToGlobal(upper->rect().center()));
        QVERIFY(hit && (hit == upper || upper->isAncestorOf(hit)));

        qobject_cast<DaddyPanel*>(upper.data())->CloseScreen();
        QCOMPARE(master.currentScreen(), lower.data());
        QCOMPARE(lower->covers(), held);
        QVERIFY2(coverFault(master).isEmpty(), qPrintable(coverFault(master)));
        for (QWidget* cover : qAsConst(held))
            QVERIFY(cover->isVisible());
    }

    // What the operator has still to read or answer is no cover that waits
    // with its screen: whichever way the screen that showed it goes, the same
    // box goes on to the screen the operator comes to, shown there alone
    // where a tap reaches it, until its OK. So is the service's text queued
    // while the screen leaves, which reaches the screen that comes next.
    void unansweredGoesOnWithTheOperator_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("way");
        // A refusal said before a power command joins the kinds in unansweredKinds().
        for (const QString& kind : unansweredKinds().keys()) {
            for (const QString& way : waysOfLeaving().keys())
                QTest::addRow("%s, %s", qPrintable(kind), qPrintable(way)) << kind << way;
        }
    }

    void unansweredGoesOnWithTheOperator()
    {
        QFETCH(QString, kind);
        QFETCH(QString, way);
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("does not support grabbing the keyboard")));
        StandInBuilder builder;
        ScreenMaster master;
        master.show();
        QVERIFY(QTest::qWaitForWindowExposed(&master));
        // The screen a job's end replaces.
        QPointer<DaddyPanel> shower(qobject_cast<DaddyPanel*>(master.onAddScreenToStack(TARGETING_SCREEN_ID)));
        QVERIFY(shower);
        QPointer<PopupPanel> box = unansweredKinds().value(kind)(master, shower);
        const bool queued = !box;
        waysOfLeaving().value(way)(master, shower);
        // Whatever was queued meanwhile has run.
        QCoreApplication::processEvents();
        flushDeletes();
        DaddyPanel* holder = top(master);
        QVERIFY(holder);
        if (queued)
            box = holder->messageBox();
        QVERIFY2(box, qPrintable(QStringLiteral("%1; %2 shows: %3")
                                     .arg(queued ? QStringLiteral("the text is shown nowhere")
                                                 : QStringLiteral("the box shown before is gone"),
                                          QString::fromLatin1(holder->metaObject()->className()),
                                          coverTexts(holder).join(QStringLiteral(", ")))));
        for (QWidget* w : master.screens())
            QCOMPARE(holds(qobject_cast<DaddyPanel*>(w), box), w == holder);
        QVERIFY(box->isVisible());
        QVERIFY2(coverFault(master).isEmpty(), qPrintable(coverFault(master)));

        // One OK ends it, wherever it went, and nothing brings it back.
        auto* ok = box->findChild<QAbstractButton*>(QStringLiteral("Btn"));
        QVERIFY(ok);
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QTest::mouseClick(ok, Qt::LeftButton);
        master.onAddScreenToStack(kListeningId);
        QCoreApplication::processEvents();
        flushDeletes();
        QVERIFY(!box);
        for (QWidget* w : master.screens()) {
            QVERIFY(!qobject_cast<DaddyPanel*>(w)->messageBox());
            QVERIFY(qobject_cast<DaddyPanel*>(w)->popups().isEmpty());
        }
        QVERIFY(master.findChildren<NotificationPopup*>().isEmpty());
    }

    // An issue's notice is the screen manager's to keep, in the look and
    // under the name of the issue table's popup: an error with the red
    // alert icon, a warning with the information icon.
    void issueNoticesAreKeptInTheirLook_data()
    {
        QTest::addColumn<int>("issue");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("message");
        QTest::newRow("an error") << 2036 << "ErrorPopup" << "Error" << "Error in shutter motor";
        QTest::newRow("a warning on the error popup") << 2119 << "ErrorPopup" << "Warning" << "Date and time not set";
        QTest::newRow("a warning") << 2034 << "NotificationPopup" << "Warning" << "Battery is low. Charge the battery";
        QTest::newRow("a refusal") << int(STATUS_BAD_CMD_ARG) << "ErrorPopup" << "Error"
                                   << "The instrument refused the request";
    }

    void issueNoticesAreKeptInTheirLook()
    {
        QFETCH(int, issue);
        QFETCH(QString, name);
        QFETCH(QString, header);
        QFETCH(QString, message);
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("does not support grabbing the keyboard")));
        StandInBuilder builder;
        ScreenMaster master;
        auto* shower = qobject_cast<DaddyPanel*>(master.onAddScreenToStack(kListeningId));
        QVERIFY(shower);
        QPointer<PopupPanel> popup = shower->onMeasurementIssue(issue);
        QVERIFY(popup);
        auto* keeper = master.findChild<UnansweredKeeper*>();
        QVERIFY(keeper);
        QCOMPARE(keeper->find(UnansweredKeeper::Notice), popup.data());
        QCOMPARE(shower->popups(), QVector<PopupPanel*>{popup.data()});
        QCOMPARE(popup->objectName(), name);
        QCOMPARE(QString::fromLatin1(popup->metaObject()->className()), name);
        auto* notice = qobject_cast<NotificationPopup*>(popup.data());
        QCOMPARE(notice->headerText(), header);
        QCOMPARE(notice->messageText(), message);
        QCOMPARE(notice->buttonText(), QStringLiteral("OK"));
    }

    // Several things to answer lie over the top screen in the order they
    // came, whatever their kind, also after they went on to another screen:
    // the newest is what a tap reaches. A newer text takes the place of the
    // older one, wherever that one waits.
    void newestUnansweredIsOnTop_data()
    {
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QString>("way");
        const QString text = QStringLiteral("the text message");
        const QString notice = QStringLiteral("a notice");
        const QString upload = QStringLiteral("the upload notice");
        const QString gone = QStringLiteral("the job-gone notice");
        const QString home = QStringLiteral("the way home");
        const QString pushed = QStringLiteral("a screen pushed over");
        QTest::newRow("a notice, then the text, home") << QStringList{notice, text} << home;
        QTest::newRow("a notice, then the text, a screen pushed over") << QStringList{notice, text} << pushed;
        QTest::newRow("the text, then a notice, home") << QStringList{text, notice} << home;
        QTest::newRow("the upload notice, then the text, the lock") << QStringList{upload, text}
                                                                    << QStringLiteral("the lock");
        QTest::newRow("the job-gone notice, then the text, the job's end")
            << QStringList{gone, text} << QStringLiteral("the job's end");
        QTest::newRow("the text, then the job-gone notice, then the upload notice, a screen pushed over")
            << QStringList{text, gone, upload} << pushed;
        QTest::newRow("a text, then a notice, then a newer text, a screen pushed over")
            << QStringList{text, notice, text} << pushed;
    }

    void newestUnansweredIsOnTop()
    {
        QFETCH(QStringList, kinds);
        QFETCH(QString, way);
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("does not support grabbing the keyboard")));
        StandInBuilder builder;
        ScreenMaster master;
        master.show();
        QVERIFY(QTest::qWaitForWindowExposed(&master));
        QPointer<DaddyPanel> shower(qobject_cast<DaddyPanel*>(master.onAddScreenToStack(TARGETING_SCREEN_ID)));
        QVERIFY(shower);
        QList<QPointer<PopupPanel>> expected;
        QPointer<PopupPanel> text;
        for (const QString& kind : kinds) {
            QPointer<PopupPanel> box = unansweredKinds().value(kind)(master, shower);
            QVERIFY(box);
            if (kind == QLatin1String("the text message")) {
                expected.removeAll(text);
                text = box;
            }
            expected << box;
        }
        waysOfLeaving().value(way)(master, shower);
        QCoreApplication::processEvents();
        flushDeletes();
        DaddyPanel* holder = top(master);
        QVERIFY(holder);
        while (!expected.isEmpty()) {
            QStringList wanted;
            for (const QPointer<PopupPanel>& box : qAsConst(expected))
                wanted << (box ? qobject_cast<NotificationPopup*>(box.data())->messageText() : QStringLiteral("(gone)"));
            QCOMPARE(coverTexts(holder), wanted);
            QVERIFY2(coverFault(master).isEmpty(), qPrintable(coverFault(master)));
            // The newest is what a tap at the centre reaches; its OK uncovers the one before.
            QPointer<PopupPanel> newest = expected.takeLast();
            QWidget* hit = QApplication::widgetAt(holder->mapToGlobal(holder->rect().center()));
            QVERIFY2(hit && (hit == newest || newest->isAncestorOf(hit)),
                     qPrintable(hit ? QString::fromLatin1(hit->metaObject()->className()) : QStringLiteral("nothing")));
            QTest::mouseClick(newest->findChild<QAbstractButton*>(QStringLiteral("Btn")), Qt::LeftButton);
            QCoreApplication::processEvents();
            flushDeletes();
            QVERIFY(!newest);
        }
        QVERIFY(master.findChildren<NotificationPopup*>().isEmpty());
    }

    // What goes on to the next screen keeps its place under what that
    // screen showed after it came: the question the next screen asked as it
    // was made is on top, and its answer uncovers what went on.
    void whatWentOnLiesUnderTheNextScreensNewerQuestion_data()
    {
        QTest::addColumn<QString>("kind");
        for (const QString& kind : {QStringLiteral("the text message"), QStringLiteral("a notice"),
                                    QStringLiteral("the upload notice"), QStringLiteral("the job-gone notice")})
            QTest::newRow(qPrintable(kind)) << kind;
    }

    void whatWentOnLiesUnderTheNextScreensNewerQuestion()
    {
        QFETCH(QString, kind);
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("does not support grabbing the keyboard")));
        StandInBuilder builder;
        ScreenMaster master;
        master.show();
        QVERIFY(QTest::qWaitForWindowExposed(&master));
        QPointer<DaddyPanel> shower(qobject_cast<DaddyPanel*>(master.onAddScreenToStack(kListeningId)));
        QVERIFY(shower);
        QPointer<PopupPanel> box = unansweredKinds().value(kind)(master, shower);
        QVERIFY(box);
        auto* asking = qobject_cast<DaddyPanel*>(master.onAddScreenToStack(kQuestioningId));
        QVERIFY(asking);
        QCOMPARE(coverTexts(asking),
                 (QStringList{qobject_cast<NotificationPopup*>(box.data())->messageText(), QStringLiteral("Calibration needed")}));
        QVERIFY2(coverFault(master).isEmpty(), qPrintable(coverFault(master)));
        QWidget* question = asking->covers().last();
        QWidget* hit = QApplication::widgetAt(asking->mapToGlobal(asking->rect().center()));
        QVERIFY(hit && (hit == question || question->isAncestorOf(hit)));
        QTest::mouseClick(question->findChild<QAbstractButton*>(QStringLiteral("Btn")), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(asking->covers(), (QVector<QWidget*>{box.data()}));
        hit = QApplication::widgetAt(asking->mapToGlobal(asking->rect().center()));
        QVERIFY(hit && (hit == box || box->isAncestorOf(hit)));
    }

    // What the operator opens last is on top: the power question asked for
    // while a text or a notice is up lies over it, and a text that comes
    // while the question is open lies over the question.
    void powerQuestionOpenedLastIsOnTop_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("questionFirst");
        QTest::newRow("the text message, then the power question") << QStringLiteral("the text message") << false;
        QTest::newRow("a notice, then the power question") << QStringLiteral("a notice") << false;
        QTest::newRow("the power question, then the text message") << QStringLiteral("the text message") << true;
    }

    void powerQuestionOpenedLastIsOnTop()
    {
        QFETCH(QString, kind);
        QFETCH(bool, questionFirst);
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("does not support grabbing the keyboard")));
        StandInBuilder builder;
        ScreenMaster master;
        master.show();
        QVERIFY(QTest::qWaitForWindowExposed(&master));
        QPointer<DaddyPanel> screen(qobject_cast<DaddyPanel*>(master.onAddScreenToStack(kListeningId)));
        QVERIFY(screen);
        QPointer<PopupPanel> box;
        if (!questionFirst)
            box = unansweredKinds().value(kind)(master, screen);
        // The instrument's button held for its two seconds.
        QVERIFY(QMetaObject::invokeMethod(screen->powerDownTimer(), "timeout"));
        QPointer<PopupPanel> question = screen->powerDownPopup();
        QVERIFY(question);
        if (questionFirst)
            box = unansweredKinds().value(kind)(master, screen);
        QVERIFY(box);
        QWidget* newest = questionFirst ? static_cast<QWidget*>(box.data()) : question.data();
        QCOMPARE(QString::fromLatin1(screen->covers().last()->metaObject()->className()),
                 QString::fromLatin1(newest->metaObject()->className()));
        QVERIFY2(coverFault(master).isEmpty(), qPrintable(coverFault(master)));
        QWidget* hit = QApplication::widgetAt(screen->mapToGlobal(screen->rect().center()));
        QVERIFY2(hit && (hit == newest || newest->isAncestorOf(hit)),
                 qPrintable(hit ? QString::fromLatin1(hit->metaObject()->className()) : QStringLiteral("nothing")));
        QVERIFY(QMetaObject::invokeMethod(question, "on_BtnCancel_clicked"));
        QTest::mouseClick(box->findChild<QAbstractButton*>(QStringLiteral("Btn")), Qt::LeftButton);
        QCoreApplication::processEvents();
        flushDeletes();
        QVERIFY(!question && !box);
    }

    // The service's text message reaches every screen; it is shown once, on
    // the screen on top, or on the one below a screen that is leaving.
    void oneTextMessageOnTheTopScreen_data()
    {
        QTest::addColumn<bool>("topLeaving");
        QTest::newRow("the top screen stays") << false;
        QTest::newRow("the top screen is leaving") << true;
    }

    void oneTextMessageOnTheTopScreen()
    {
        QFETCH(bool, topLeaving);
        StandInBuilder builder;
        ScreenMaster master;
        master.onAddScreenToStack(kListeningId);
        auto* upper = qobject_cast<DaddyPanel*>(master.onAddScreenToStack(kListeningId));
        QVERIFY(upper);
        QWidget* shownOn = upper;
        if (topLeaving) {
            // Asked to close; the stack has not yet taken it off.
            QObject::disconnect(upper, nullptr, &master, nullptr);
            upper->onGoHome();
            shownOn = master.screens().at(1);
        }
        emit DataManager::instance()->showMessageBox(QStringLiteral("Service"), QStringLiteral("Lamp change due"));
        QCoreApplication::processEvents();
        for (QWidget* w : master.screens()) {
            auto* screen = qobject_cast<DaddyPanel*>(w);
            QVERIFY(screen);
            QCOMPARE(bool(screen->messageBox()), w == shownOn);
        }
    }

    // A newer text takes the older one's place on the same screen: the new
    // box lies over the screen before the old one goes, so the screen is
    // never uncovered between them (an uncovered screen decides to run).
    void aNewerTextMessageNeverUncoversItsScreen_data()
    {
        QTest::addColumn<bool>("inStack");
        QTest::newRow("kept by the screen manager") << true;
        QTest::newRow("a screen of its own") << false;
    }

    void aNewerTextMessageNeverUncoversItsScreen()
    {
        QFETCH(bool, inStack);
        StandInBuilder builder;
        ScreenMaster master;
        QWidget window;
        QPointer<ListeningScreen> screen(
            inStack ? qobject_cast<ListeningScreen*>(master.onAddScreenToStack(kListeningId))
                    : new ListeningScreen(&window));
        QVERIFY(screen);
        auto say = [&](const QString& text) {
            if (inStack) {
                emit DataManager::instance()->showMessageBox(QStringLiteral("Service"), text);
            } else {
                screen->adoptMessageBox(DaddyPanel::popupFactory().notificationPopup(
                    &window, DaddyPanelPopupFactory::Notification, QStringLiteral("OK"), QStringLiteral("Service"),
                    text));
            }
            QCoreApplication::processEvents();
        };
        say(QStringLiteral("Lamp change due"));
        QPointer<PopupPanel> older(screen->messageBox());
        QVERIFY(older);
        say(QStringLiteral("Filter change due"));
        flushDeletes();
        QVERIFY(screen);
        QVERIFY(screen->messageBox() && screen->messageBox() != older);
        QVERIFY(!older || !screen->covers().contains(older.data()));
        QCOMPARE(screen->covers().size(), 1);
        QVERIFY2(!screen->coveredWhenCoverGone.contains(false), "the screen was uncovered between the texts");
    }

    // A screen leaves the stack inactive and cut off before anything else
    // runs: the screen made active after it reloads the jobs at once, and
    // neither that update nor one the hub had already queued reaches it.
    void screensTakenOffHearNothingMore_data()
    {
        QTest::addColumn<bool>("home");
        QTest::newRow("on the way home") << true;
        QTest::newRow("closed alone") << false;
    }

    void screensTakenOffHearNothingMore()
    {
        QFETCH(bool, home);
        StandInBuilder builder;
        ScreenMaster master;
        master.onAddScreenToStack(kReloadingId);
        QPointer<ListeningScreen> gone(static_cast<ListeningScreen*>(master.onAddScreenToStack(kListeningId)));
        QVERIFY(gone);
        CHECK_STACK(master, JL, QStringLiteral("ReloadingScreen"), QStringLiteral("ListeningScreen"));
        // Queued for the screen before it leaves, as an update raised in the
        // data-manager thread is.
        std::thread([] { API_SignalMaster::instance()->emitJobInfoUpdated(); }).join();
        if (home) {
            master.onGotoHomeScreen();
            CHECK_STACK(master, JL);
        } else {
            master.onCloseCurrentScreen();
            CHECK_STACK(master, JL, QStringLiteral("ReloadingScreen"));
        }
        QVERIFY(gone);
        QVERIFY(!gone->GetActiveStatus());
        QVERIFY(gone->isCloseRequested());
        API_SignalMaster::instance()->emitJobInfoUpdated();
        QCoreApplication::processEvents();
        QVERIFY(gone);
        QCOMPARE(gone->heard, QList<bool>());
        flushDeletes();
        QVERIFY(!gone);
    }

    // The job list, active again with more than 50 jobs, waits for its
    // overlay while events run; a lock screen pushed then stays on top.
    void screenPushedWhileTheWayHomeWaitsStays()
    {
        const QVector<Job> before = DataManager::instance()->getAllJobs();
        DataManager::instance()->setJobList(moreJobsThanTheListShowsAtOnce());
        {
            StandInBuilder builder;
            ScreenMaster master;
            auto* jobList = qobject_cast<JobListScreen*>(master.currentScreen());
            emit DataManager::instance()->DataManagerInitComplete();
            QTRY_VERIFY(jobList->isReady());
            master.onAddScreenToStack(kListeningId);
            QMetaObject::invokeMethod(&master, &ScreenMaster::onGotoLockScreen, Qt::QueuedConnection);
            master.onGotoHomeScreen();
            CHECK_STACK(master, JL, QStringLiteral("LockScreen"));
            QCoreApplication::processEvents();
            CHECK_STACK(master, JL, QStringLiteral("LockScreen"));
        }
        DataManager::instance()->setJobList(before);
        DataManager::instance()->setActiveJob(0);
    }

    // Online mode's way home waits on the job list's reload while events
    // run; an error screen said then stays on top, and online mode asks
    // nothing more while the link is down.
    void errorScreenSaidOnOnlineModesWayHomeStaysOnTop()
    {
        const QVector<Job> before = DataManager::instance()->getAllJobs();
        DataManager::instance()->setJobList(moreJobsThanTheListShowsAtOnce());
        {
            // Online mode's screen stands in as a plain one.
            ScreenMaster::setScreenBuilder([](SCREEN_ID_T id, QWidget* parent) -> QWidget* {
                if (id == kListeningId || id == TARGETING_SCREEN_ID)
                    return new ListeningScreen(parent);
                return nullptr;
            });
            auto restore = qScopeGuard([] { ScreenMaster::setScreenBuilder({}); });
            ScreenMaster master;
            auto* jobList = qobject_cast<JobListScreen*>(master.currentScreen());
            emit DataManager::instance()->DataManagerInitComplete();
            QTRY_VERIFY(jobList->isReady());
            master.onAddScreenToStack(kListeningId);
            QMetaObject::invokeMethod(&master, &ScreenMaster::onGotoSadPuppy, Qt::QueuedConnection);
            master.onGotoLabMode();
            CHECK_STACK(master, JL, QStringLiteral("SadPuppyScreen"));
            QCoreApplication::processEvents();
            CHECK_STACK(master, JL, QStringLiteral("SadPuppyScreen"));
            master.onGotoLabMode();
            CHECK_STACK(master, JL, QStringLiteral("SadPuppyScreen"));
        }
        DataManager::instance()->setJobList(before);
        DataManager::instance()->setActiveJob(0);
    }

    void missingTranslationStillSwitchesTheFont_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("japanese without a file") << QStringLiteral("ja");
        QTest::newRow("korean without a file") << QStringLiteral("ko");
        QTest::newRow("a code that is a path") << QStringLiteral("../../../etc/x");
    }

    void missingTranslationStillSwitchesTheFont()
    {
        QFETCH(QString, code);
        ScreenMaster master;
        QVERIFY(!master.onLoadLanguage(code));
        QCOMPARE(QApplication::font().family(), LocaleHelper::instance()->determineFontFromCountryCode(code).family());
    }

    void translationFileIsLoaded()
    {
        const QString root = TestSupport::makeTemporaryDeviceRoot();
        QVERIFY(QDir().mkpath(root + QStringLiteral("/opt/GUI/Languages")));
        // The smallest translation file: the magic number alone.
        QFile qm(root + QStringLiteral("/opt/GUI/Languages/VelGuiApp_de.qm"));
        QVERIFY(qm.open(QIODevice::WriteOnly));
        const unsigned char magic[] = {0x3C, 0xB8, 0x64, 0x18, 0xCA, 0xEF, 0x9C, 0x95,
                                       0xCD, 0x21, 0x1C, 0xBF, 0x60, 0xA1, 0xBD, 0xDD};
        qm.write(reinterpret_cast<const char*>(magic), sizeof magic);
        qm.close();
        ScreenMaster master;
        QVERIFY(master.onLoadLanguage(QStringLiteral("de")));
        QVERIFY(!master.onLoadLanguage(QStringLiteral("fr")));
        QVERIFY(master.onLoadLanguageFile(qm.fileName()));
    }
};

VELMARIN_TEST_MAIN(tst_ScreenMaster)
#include "tst_screenmaster.moc"
