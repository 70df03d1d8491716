#ifndef MYAPPLICATION_H
#define MYAPPLICATION_H

#include <QApplication>

class MyApplication : public QApplication
{
    Q_OBJECT
public:
    MyApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
    static void logError(const QString& message);
    // Where GUILog.txt lives: the application's directory unless set (tests).
    static void setLogDirectory(const QString& dir);
    static QString logDirectory();
};

#endif
