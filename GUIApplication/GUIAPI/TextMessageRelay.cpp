#include "TextMessageRelay.h"

#include "DataManager.h"

TextMessageRelay::TextMessageRelay(DataManager* data)
{
    moveToThread(data->thread());
    // Direct: inside the dispatch that reads the text, which runs in the
    // data manager's thread (a test may raise the signal from another).
    connect(data, &DataManager::showMessageBox, this, &TextMessageRelay::onShown, Qt::DirectConnection);
}

void TextMessageRelay::onShown(const QString& headerText, const QString& messageText)
{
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
    if (!again)
        emit textRead(headerText, messageText);
}
