#include "ApplicationCore.h"
#include "BackEndStart.h"
#include "ConnectByName.h"
#include "Heartbeat.h"
#include "Logging.h"
#include "MyApplication.h"
#include "RankedMutex.h"
#include "ScreenMaster.h"

#include <QCursor>
#include <QFont>
#include <QPixmap>
#include <QTextCodec>
#include <QThread>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Before the toolkit, which needs a display, so that the usage answers anywhere.
    if (argumentsAskForHelp(argc, argv)) {
        std::fputs(qPrintable(serviceAddressUsage(QStringLiteral("VelmarinGUIApp"))), stdout);
        return 0;
    }
    LockRankCheck::useProgramMode();
    // Before the first connection: a name that does not resolve is an error.
    ByName::installQtConnectionCheck();
    MyApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VelmarinGUIApp"));

    QString problem;
    if (applyServiceAddressArguments(QCoreApplication::arguments(), &problem) == ServiceAddressArguments::Malformed) {
        std::fprintf(stderr, "VelmarinGUIApp: %s\n%s", qPrintable(problem),
                     qPrintable(serviceAddressUsage(QStringLiteral("VelmarinGUIApp"))));
        return 2;
    }
    writeVersionFile(QCoreApplication::applicationDirPath());
    registerQueuedMetaTypes();
    registerWidgetQueuedMetaTypes();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("utf8"));

    // A fixed application font, so the device, Xvfb and offscreen render alike.
    QFont font(QStringLiteral("Roboto Condensed"));
    font.setPixelSize(14);
    QApplication::setFont(font);

    // Singletons, created then initialised in start-up order.
    startBackEnd();

    QThread::currentThread()->setPriority(QThread::HighPriority);
    qCDebug(lcCore, "Main/GUI Thread is Running: %llu",
            static_cast<unsigned long long>(reinterpret_cast<quintptr>(QThread::currentThreadId())));

    ScreenMaster* mainWindow = new ScreenMaster(nullptr);
    mainWindow->showFullScreen();

    QPixmap cursor(16, 16);
    cursor.fill(Qt::transparent);
    QApplication::setOverrideCursor(QCursor(cursor, 8, 8));

    // Only when a watcher asks for it (the soak): the user-interface thread's pulse.
    Heartbeat::startFromEnvironment(&app);

    const int rc = app.exec();
    delete mainWindow;
    return rc;
}
