#include <QCoreApplication>
#include <QCommandLineParser>

// Placeholder until the simulated service lands: parses its options and idles.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("service-sim"));
    return app.exec();
}
