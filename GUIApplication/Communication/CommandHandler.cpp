/*
 * Answers inbound commands one at a time. onCommand announces the command, has
 * commandHandlerResponse choose the answer by command code, and emits the result under the
 * command's entityID. The task's createWorker publishes the handler through an atomic pointer for
 * instance(), and run withdraws it once WorkerTask::run has returned.
 */
#include "CommandHandler.h"

#include <QMutexLocker>
#include <QRecursiveMutex>

#include <atomic>

namespace {

constexpr long kEchoCode = 0;
constexpr long kBatterySetCode = 1;

std::atomic<CommandHandler*> s_handler{nullptr};
QRecursiveMutex s_handlerLock;

CmdData errorResponse(const CmdData& command, STATUS_T status)
{
    CmdData response = command;
    // Without the payload check: a refused command may still hold payload.
    response.respond(long(status), false);
    return response;
}

} // namespace

CommandHandler* CommandHandler::instance()
{
    return s_handler.load();
}

CommandHandler::CommandHandler(QObject* parent)
    : QObject(parent)
{
}

CmdData CmdHandler_BatterySet(CmdData cmd)
{
    // Both results are dropped; the reads matter because they move past the payload before
    // respond, called with true, checks it.
    cmd.nextArg_ui8();
    cmd.nextArgString();
    cmd.respond(STATUS_OK, true);
    cmd.appendString(QStringLiteral("Good Deal"));
    return cmd;
}

CmdData commandHandlerResponse(const CmdData& command)
{
    try {
        switch (command.getCommandCode()) {
        case kEchoCode:
            return command;
        case kBatterySetCode:
            return CmdHandler_BatterySet(command);
        default:
            return errorResponse(command, STATUS_BAD_CMD);
        }
    } catch (STATUS_T status) {
        return errorResponse(command, status);
    }
}

void CommandHandler::onCommand(CommandData command)
{
    // The mutex is recursive, so a slot called directly by either signal may re-enter onCommand on
    // this thread without deadlock.
    QMutexLocker locker(&s_handlerLock);
    emit this->command(command);
    ResponseData response;
    response.entityID = command.entityID;
    response.cmd = commandHandlerResponse(command.cmd);
    emit this->response(response);
}

CommandHandlerTask* CommandHandlerTask::instance()
{
    static CommandHandlerTask* task = new CommandHandlerTask();
    return task;
}

CommandHandlerTask::CommandHandlerTask()
{
    startAndWaitForWorker();
}

CommandHandlerTask::~CommandHandlerTask()
{
    quit();
    wait();
}

void CommandHandlerTask::createWorker()
{
    m_handler = new CommandHandler();
    s_handler.store(m_handler);
}

void CommandHandlerTask::run()
{
    WorkerTask::run();
    // Withdrawn before the delete, so a later instance() gets null and not a dangling pointer.
    s_handler.store(nullptr);
    delete m_handler;
    m_handler = nullptr;
}
