#include "JobTagFreeEditScreen.h"

#include "DataManager.h"
#include "JobEditSender.h"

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
    presetText(data->getActiveJobObject().getTagData(m_tagState).nameHash.value(kDefaultKey));
}

void JobTagFreeEditScreen::onNextAction()
{
    DataManager* data = DataManager::instance();
    const QString text = getTextEditPointer()->toPlainText().trimmed();
    Job job = data->getActiveJobObject();

    TAG_ENTRY_DATA_T tag;
    tag.id = data->getTagID(m_tagState, text);
    tag.nameHash.insert(kDefaultKey, text);
    tag.displayName = text;
    tag.filterName = data->getTagStateNameDefaultLanguage(m_tagState);
    job.setTagData(m_tagState, tag);
    if (sendJobEdit([&] { data->editJob(data->getActiveJob(), job); }))
        CloseScreen();
}
