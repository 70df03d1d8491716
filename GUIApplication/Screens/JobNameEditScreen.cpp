/*
 * Fills the keypad's field with the job's display name and, on Next, checks the new name and sends
 * it. The job is fetched with editedJob at opening and again on Next, so one that has gone
 * meanwhile is refused. A name that onNextAction turns down is explained by createPopup, and
 * useTallField reshapes the same field for longer texts.
 */
#include "JobNameEditScreen.h"

#include "DataManager.h"

#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextCursor>

JobNameEditScreen::JobNameEditScreen(QWidget* parent)
    : JobKeypadScreen(parent)
{
    setObjectName(QStringLiteral("JobNameEditScreen"));
    setTitle(tr("Name"));
    setChangeColor(true);
    setEntryLength(kNameLength);
    presetText(editedJob().value_or(Job()).getDisplayName());
}

void JobNameEditScreen::presetText(const QString& text)
{
    QPlainTextEdit* edit = getTextEditPointer();
    edit->setPlainText(text);
    QTextCursor cursor = edit->textCursor();
    // The anchor goes to the start and the cursor to the end of the first block, so later
    // paragraphs stay unselected.
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
    edit->setMouseTracking(false);
}

void JobNameEditScreen::useTallField(int entryLength)
{
    QPlainTextEdit* edit = getTextEditPointer();
    QRect field = edit->geometry();
    field.setHeight(field.height() * 2);
    edit->setGeometry(field);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setEntryLength(entryLength);
    setChangeColor(false);

    auto* strip = new QLabel(this);
    strip->setObjectName(QStringLiteral("m_pBtnBackground"));
    strip->setGeometry(0, 104, 320, 44);
    strip->setPixmap(QPixmap(QStringLiteral(":/Assets/entry_field.png")));
    strip->setScaledContents(true);
    // Both are raised, the strip first: in the other order it would cover the field.
    strip->raise();
    edit->raise();
}

void JobNameEditScreen::onNextAction()
{
    std::optional<Job> job = editedJob();
    if (!job) {
        refuseEditOfGoneJob();
        return;
    }
    const QString name = getTextEditPointer()->toPlainText().trimmed();
    // The lookup may find the job's own name too, hence the second test: "A1" left unchanged on
    // job "A1" passes, but typed for job "B2" it is refused.
    const bool taken = DataManager::instance()->doesJobDisplayNameExist(name) && name != job->getDisplayName();
    if (name.isEmpty() || taken) {
        createPopup();
        return;
    }
    job->setDisplayName(name);
    if (sendEdit(*job))
        CloseScreen();
}

void JobNameEditScreen::createPopup()
{
    if (getTextEditPointer()->toPlainText().trimmed().isEmpty())
        sayToOperator(tr("Job Name cannot be empty"), tr("Enter a unique job name that is not empty"),
                      QStringLiteral("NotificationPopup"));
    else
        sayToOperator(tr("Job Name Already Exists"),
                      tr("This job name already exists.  Please change the name to a unique name"),
                      QStringLiteral("NotificationPopup"));
}
