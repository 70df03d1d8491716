#include "CalibrationSensorPopup.h"

#include "CrossThread.h"
#include "DataManager.h"
#include "TargetingOutCommands.h"

#include "ui_CalibrationSensorPopup.h"

#include <QMutex>
#include <QPixmap>
#include <QThread>

#include <memory>

namespace {

// The read runs in a thread of its own, so a slow service never holds the
// user-interface thread; the outcome comes back queued to the popup.
void readOnWorker(QObject* context, CalibrationSensorPopup::SensorDone done)
{
    struct Outcome {
        STATUS_T status = STATUS_TCP_NOT_CONNECTED;
        PRESSURE_SWITCH_T switches;
    };
    auto outcome = std::make_shared<Outcome>();
    // The outcome crosses back by the thread's finished signal, which Qt
    // queues where the thread sanitizer does not see it: told so here.
    QThread* worker = QThread::create([outcome] {
        outcome->status = CmdOut_GetPressureSensor(outcome->switches);
        CrossThread::handedOver(outcome.get());
    });
    QObject::connect(worker, &QThread::finished, context, [outcome, done] {
        CrossThread::takenOver(outcome.get());
        done(outcome->status, outcome->switches);
    });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

QMutex s_readerMutex;
CalibrationSensorPopup::SensorReader& readerSetting()
{
    static CalibrationSensorPopup::SensorReader reader;
    return reader;
}

CalibrationSensorPopup::SensorReader currentReader()
{
    QMutexLocker lock(&s_readerMutex);
    if (readerSetting())
        return readerSetting();
    return readOnWorker;
}

QPixmap sensorImage(unsigned int pressed)
{
    return QPixmap(pressed ? QStringLiteral(":/Assets/sensor_on.png") : QStringLiteral(":/Assets/sensor_off.png"));
}

} // namespace

void CalibrationSensorPopup::setSensorReader(SensorReader reader)
{
    QMutexLocker lock(&s_readerMutex);
    readerSetting() = std::move(reader);
}

CalibrationSensorPopup::CalibrationSensorPopup(QWidget* parent)
    : PopupPanel(parent)
    , ui(new Ui::CalibrationSensorPopup)
    , m_pressureSensorTimer(this)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("CalibrationSensorPopup"));
    connect(ui->BtnOkay, &QPushButton::clicked, this, &PopupPanel::onClosePopup);
    connect(ui->BtnCancel, &QPushButton::clicked, this, &CalibrationSensorPopup::OnCancelClicked);
    connect(&m_pressureSensorTimer, &QTimer::timeout, this, &CalibrationSensorPopup::onTimeout);
    connect(DataManager::instance(), &DataManager::updatePressureSensorStatus, this,
            &CalibrationSensorPopup::onUpdateSensors);
    onTimeout();
    m_pressureSensorTimer.start(kPollMs);
}

CalibrationSensorPopup::~CalibrationSensorPopup()
{
    delete ui;
}

void CalibrationSensorPopup::onTimeout()
{
    // A slow service must not pile reads up: this tick is skipped.
    if (m_readPending)
        return;
    m_readPending = true;
    currentReader()(this, [this](STATUS_T status, PRESSURE_SWITCH_T switches) {
        m_readPending = false;
        if (status == STATUS_OK)
            onUpdateSensors(switches);
    });
}

void CalibrationSensorPopup::OnCancelClicked()
{
    emit cancelPopup(this);
}

void CalibrationSensorPopup::onUpdateSensors(PRESSURE_SWITCH_T pressureSwitchStatus)
{
    ui->labelSensorBottomLeft->setPixmap(sensorImage(pressureSwitchStatus.Switch1));
    ui->labelSensorTopLeft->setPixmap(sensorImage(pressureSwitchStatus.Switch2));
    ui->labelSensorRight->setPixmap(sensorImage(pressureSwitchStatus.Switch3));
}
