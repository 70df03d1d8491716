/*
 * Builds the three steps in the order they are paged through, each with its own contents widget,
 * and forwards the click on the last step's button.
 */
#include "CalibrationWhiteWizardPageContainer.h"

#include "CalibrationStep1PageContents.h"
#include "CalibrationStep2PageContents.h"
#include "CalibrationStep3PageContents.h"
#include "CalibrationWizardPage.h"

CalibrationWhiteWizardPageContainer::CalibrationWhiteWizardPageContainer(QWidget* parent)
    : CalibrationWizardPageContainer(parent)
{
    // The first step has no left arrow and the last no right one, so paging stops at both ends.
    createStep(1, false, true)->addPageContents(new CalibrationStep1PageContents(this));
    createStep(2, true, true)->addPageContents(new CalibrationStep2PageContents(this));
    auto* last = new CalibrationStep3PageContents(this);
    createStep(3, true, false)->addPageContents(last);
    connect(last, &CalibrationStep3PageContents::calibrationClicked, this,
            &CalibrationWizardPageContainer::calibrationClicked);
}
