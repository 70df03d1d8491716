#ifndef COMMANDHANDLER_H
#define COMMANDHANDLER_H

// The dispatcher of the inbound command server: it answers the commands
// that reach the instrument from outside, in a thread of its own. Nothing
// in the program starts it; the server and its sockets reach it through
// queued signals.

#include "CmdData.h"
#include "WorkerTask.h"

#include <QObject>

class CommandHandler : public QObject
{
    Q_OBJECT

public:
    // The running dispatcher; null before its thread has created it.
    static CommandHandler* instance();

    explicit CommandHandler(QObject* parent = nullptr);

public slots:
    // Answers one command, the response carrying the command's entityID.
    void onCommand(CommandData command);

signals:
    void command(CommandData command);
    void response(ResponseData response);
};

// The response to one command packet: code 0 is echoed unchanged, code 1 is
// CmdHandler_BatterySet, any other code gets STATUS_BAD_CMD. A failed
// handler answers with its status and no payload.
CmdData commandHandlerResponse(const CmdData& command);

// Reads a u8 and an 8-bit string, which must be the whole payload, and
// answers "Good Deal". Throws STATUS_T.
CmdData CmdHandler_BatterySet(CmdData cmd);

class CommandHandlerTask : public WorkerTask
{
public:
    // Creates the thread on the first call and waits until its dispatcher exists.
    static CommandHandlerTask* instance();
    ~CommandHandlerTask() override;

protected:
    void createWorker() override;
    void run() override;

private:
    CommandHandlerTask();

    CommandHandler* m_handler = nullptr;
};

#endif // COMMANDHANDLER_H
