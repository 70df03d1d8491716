#ifndef TEXTMESSAGERELAY_H
#define TEXTMESSAGERELAY_H

#include <QDateTime>
#include <QObject>
#include <QString>

#include <mutex>
#include <optional>

class DataManager;

// Hears the data manager's text message (showMessageBox) in the data
// manager's own thread, where the dispatch that read it is still running,
// and passes each text on once: the same text read again from the same
// status (a measurement tick dispatches its status twice) is one text. A
// text raised outside a dispatch always goes on. textRead() is raised in the
// thread that raised the text, so it reaches a receiver of the user
// interface queued, in the order the texts came.
class TextMessageRelay : public QObject
{
    Q_OBJECT
public:
    // Moved to the data manager's thread; its owner deletes it with deleteLater().
    explicit TextMessageRelay(DataManager* data);
    ~TextMessageRelay() override;

signals:
    void textRead(QString headerText, QString messageText);

private:
    void onShown(const QString& headerText, const QString& messageText);

    // Of the status the last text was read from.
    struct StatusMark {
        short settings = 0;
        short jobs = 0;
        short measurements = 0;
        QDateTime time;
        bool operator==(const StatusMark& other) const
        {
            return settings == other.settings && jobs == other.jobs && measurements == other.measurements
                && time == other.time;
        }
    };
    // The data manager's thread only, but for a test's own signal.
    std::mutex m_lastMutex;
    std::optional<StatusMark> m_lastStatus;
    QString m_lastText;
};

#endif
