#include "TextMessageRelay.h"

#include "CrossThread.h"
#include "DataManager.h"

TextMessageRelay::TextMessageRelay(DataManager* data)
{
    moveToThread(data->thread());
    // Direct: inside the dispatch that reads the text, which runs in the
    // data manager's thread (a test may raise the signal from another).
    connect(data, &DataManager::showMessageBox, this, &TextMessageRelay::onShown, Qt::DirectConnection);
    // Made here, used and deleted in the other thread.
    CrossThread::handedOver(this);
}

TextMessageRelay::~TextMessageRelay()
{
    CrossThread::takenOver(this);
}

void TextMessageRelay::onShown(const QString& headerText, const QString& messageText)
{
    CrossThread::takenOver(this);
    std::optional<StatusMark> mark;
    if (const SystemStatus* status = DataManager::statusInDispatch())
        mark = StatusMark{status->getSettingsID(), status->getJobID(), status->getMeasureID(), status->getSystemTime()};
    bool again = false;
    {
        std::lock_guard<std::mutex> guard(m_lastMutex);
        again = mark && m_lastStatus && *mark == *m_lastStatus && messageText == m_lastText;
        m_lastStatus = mark;
        m_lastText = messageText;
    }
    CrossThread::handedOver(this);
    if (!again)
        emit textRead(headerText, messageText);
}
