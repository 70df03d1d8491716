#include "ApplicationCore.h"

#include "CmdData.h"
#include "Instrument.h"
#include "Logging.h"
#include "Sample.h"
#include "Sounds.h"
#include "SystemStatus.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QMetaType>
#include <QMutex>
#include <QTextStream>
#include <QVector>

#ifndef VELMARIN_REVISION
#define VELMARIN_REVISION "0"
#endif

bool applyServiceAddressArguments(const QStringList& arguments)
{
    if (arguments.size() != 2)
        return false;
    const QStringList pieces = arguments.at(1).split(QLatin1Char(':'), Qt::KeepEmptyParts);
    if (pieces.size() != 2)
        return false;
    const QString address = pieces.at(0).trimmed();
    bool ok = false;
    int port = pieces.at(1).trimmed().toInt(&ok, 10);
    if (!ok)
        port = 0;
    setIpAddress(address);
    setIpPort(port);
    const QHostAddress host(address);
    // The protocol carries Wi-Fi keys in the clear; anything off this machine can read them.
    if (!host.isLoopback() && address != QLatin1String("localhost"))
        qCWarning(lcCore, "Service address %s is not loopback: the link is not encrypted", qPrintable(address));
    return true;
}

QString versionText(const QString& revision, const QString& buildDate, const QString& buildTime)
{
    QString rev = revision.split(QLatin1Char(':')).last();
    rev.remove(QLatin1Char('M'));
    return QStringLiteral("1.0.") + rev + QLatin1Char(' ') + buildDate + QLatin1Char(' ') + buildTime;
}

QString buildVersionText()
{
    return versionText(QStringLiteral(VELMARIN_REVISION), QStringLiteral(__DATE__), QStringLiteral(__TIME__));
}

void writeVersionFile(const QString& dir)
{
    QFile file(dir + QStringLiteral("/GUIVersion.txt"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    file.write(buildVersionText().toUtf8());
}

QString exceptionLogText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QStringLiteral("\tstd::exception was caught:\t") + QString::fromLocal8Bit(e.what());
    } catch (STATUS_T code) {
        return QStringLiteral("\tunhandled STATUS_T was caught:\t") + QString::number(code, 16);
    } catch (...) {
        return QStringLiteral("\tunknown exception was caught");
    }
}

namespace {
QMutex s_logMutex; // every thread with an event loop may log
}

void appendErrorLog(const QString& dir, const QString& message, qint64 maxBytes)
{
    QMutexLocker lock(&s_logMutex);
    const QString path = dir + QStringLiteral("/GUILog.txt");
    const QString oldPath = dir + QStringLiteral("/GUILog.old.txt");
    if (QFileInfo(path).size() > maxBytes) {
        // Rename rather than copy-then-delete: a failed step never loses the log.
        QFile::remove(oldPath);
        if (!QFile::rename(path, oldPath))
            qCWarning(lcCore, "Could not rotate %s", qPrintable(path));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    file.write((message + QLatin1Char('\n')).toUtf8());
}

void registerQueuedMetaTypes()
{
    // The start-up list; the hub and data manager add the types their own signals carry.
    qRegisterMetaType<SYSTEM_STATE_T>("SYSTEM_STATE_T");
    qRegisterMetaType<BATTERY_STATUS_T>("BATTERY_STATUS_T");
    qRegisterMetaType<LANGUAGE_T>("LANGUAGE_T");
    qRegisterMetaType<WIFI_STATUS_T>("WIFI_STATUS_T");
    qRegisterMetaType<PRESSURE_SWITCH_T>("PRESSURE_SWITCH_T");
    qRegisterMetaType<ACCELEROMETER_ORIENTATION_T>("ACCELEROMETER_ORIENTATION_T");
    qRegisterMetaType<SYSTEM_STATE_T>("SYSTEM_STATE_T");
    qRegisterMetaType<TEST>("TEST");
    qRegisterMetaType<NETWORK_DESCRIPTION_T>("NETWORK_DESCRIPTION_T");
    qRegisterMetaType<USB_STATUS_T>("USB_STATUS_T");
    qRegisterMetaType<CommandData>("CommandData");
    qRegisterMetaType<ResponseData>("ResponseData");
    qRegisterMetaType<SystemStatus>("SystemStatus");
    qRegisterMetaType<Sample>("Sample");
    qRegisterMetaType<SOUNDS>("SOUNDS");
    // The database indexes of the jobs a confirmation names.
    qRegisterMetaType<QVector<int>>("QVector<int>");
}
