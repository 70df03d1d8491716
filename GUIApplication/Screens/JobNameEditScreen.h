#ifndef JOBNAMEEDITSCREEN_H
#define JOBNAMEEDITSCREEN_H

#include "JobKeypadScreen.h"

// Edits the active job's display name. Next refuses an empty name and one
// another job already has; keeping the job's own name is allowed.
class JobNameEditScreen : public JobKeypadScreen
{
    Q_OBJECT
public:
    static constexpr int kNameLength = 20;

    explicit JobNameEditScreen(QWidget* parent = nullptr);

protected:
    void onNextAction() override;
    void createPopup() override;

    // Presets the text and selects its first line, so the first key typed
    // replaces it.
    void presetText(const QString& text);
    // The taller, wrapping field of the notes and free-tag editors, with the
    // white strip that carries the entry background below it.
    void useTallField(int entryLength);
};

#endif
