#ifndef JOBFREETEXTEDITSCREEN_H
#define JOBFREETEXTEDITSCREEN_H

#include "JobNameEditScreen.h"

// Edits the active job's notes on a two-line field; any text, empty too.
class JobFreeTextEditScreen : public JobNameEditScreen
{
    Q_OBJECT
public:
    static constexpr int kNotesLength = 40;

    explicit JobFreeTextEditScreen(QWidget* parent = nullptr);

protected:
    void onNextAction() override;
};

#endif
