/*
 * Preloads the stored text of one tag level and, on Next, builds a new tag from the trimmed text
 * and sends the changed job. After sending, the screen closes only if sendEdit reports success.
 */
#include "JobTagFreeEditScreen.h"

#include "DataManager.h"

#include <QPlainTextEdit>

namespace {
const QString kDefaultKey = QStringLiteral("default");
}

JobTagFreeEditScreen::JobTagFreeEditScreen(TAG_STATES_T tagState, QWidget* parent)
    : JobNameEditScreen(parent)
    , m_tagState(tagState)
{
    setObjectName(QStringLiteral("JobTagFreeEditScreen"));
    DataManager* data = DataManager::instance();
    setTitle(data->getTagStateName(m_tagState));
    useTallField(kTagLength);
    presetText(editedJob().value_or(Job()).getTagData(m_tagState).nameHash.value(kDefaultKey));
}

void JobTagFreeEditScreen::onNextAction()
{
    // Fetched again here because the job can go away while the screen is open.
    std::optional<Job> job = editedJob();
    if (!job) {
        refuseEditOfGoneJob();
        return;
    }
    DataManager* data = DataManager::instance();
    const QString text = getTextEditPointer()->toPlainText().trimmed();

    // Starts as a new entry, so names under other keys in the old tag are not copied.
    TAG_ENTRY_DATA_T tag;
    tag.id = data->getTagID(m_tagState, text);
    tag.nameHash.insert(kDefaultKey, text);
    tag.displayName = text;
    tag.filterName = data->getTagStateNameDefaultLanguage(m_tagState);
    job->setTagData(m_tagState, tag);
    if (sendEdit(*job))
        CloseScreen();
}
