/*
 * Loads the notes of the editor's own job into the keypad field and, on Next, puts the trimmed
 * text into a freshly read copy and sends that.
 */
#include "JobFreeTextEditScreen.h"

#include <QPlainTextEdit>

JobFreeTextEditScreen::JobFreeTextEditScreen(QWidget* parent)
    : JobNameEditScreen(parent)
{
    setObjectName(QStringLiteral("JobFreeTextEditScreen"));
    setTitle(tr("Notes"));
    useTallField(kNotesLength);
    presetText(editedJob().value_or(Job()).getNotes());
}

void JobFreeTextEditScreen::onNextAction()
{
    std::optional<Job> job = editedJob();
    if (!job) {
        refuseEditOfGoneJob();
        return;
    }
    job->setNotes(getTextEditPointer()->toPlainText().trimmed());
    if (sendEdit(*job))
        CloseScreen();
}
