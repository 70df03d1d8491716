#ifndef JOBTAGFREEEDITSCREEN_H
#define JOBTAGFREEEDITSCREEN_H

#include "Instrument.h"
#include "JobNameEditScreen.h"

// Edits one tag level of the active job as free text on a two-line field.
// A text naming an entry of the level's filters, in any letter case, takes
// that entry's identifier.
class JobTagFreeEditScreen : public JobNameEditScreen
{
    Q_OBJECT
public:
    static constexpr int kTagLength = 40;

    JobTagFreeEditScreen(TAG_STATES_T tagState, QWidget* parent = nullptr);
    TAG_STATES_T tagState() const { return m_tagState; }

protected:
    void onNextAction() override;

private:
    TAG_STATES_T m_tagState;
};

#endif
