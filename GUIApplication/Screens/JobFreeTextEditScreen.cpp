#include "JobFreeTextEditScreen.h"

#include "DataManager.h"
#include "JobEditSender.h"

#include <QPlainTextEdit>

JobFreeTextEditScreen::JobFreeTextEditScreen(QWidget* parent)
    : JobNameEditScreen(parent)
{
    setObjectName(QStringLiteral("JobFreeTextEditScreen"));
    setTitle(tr("Notes"));
    useTallField(kNotesLength);
    presetText(DataManager::instance()->getActiveJobObject().getNotes());
}

void JobFreeTextEditScreen::onNextAction()
{
    DataManager* data = DataManager::instance();
    Job job = data->getActiveJobObject();
    job.setNotes(getTextEditPointer()->toPlainText().trimmed());
    if (sendJobEdit([&] { data->editJob(data->getActiveJob(), job); }))
        CloseScreen();
}
