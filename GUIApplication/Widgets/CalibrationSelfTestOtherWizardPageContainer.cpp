/*
 * Builds both pages in its constructor, in the order they are shown: the instruction, then the
 * page with the start button.
 */
#include "CalibrationSelfTestOtherWizardPageContainer.h"

#include "CalibrationStep1PageContents.h"
#include "CalibrationStep3PageContents.h"
#include "CalibrationWizardPage.h"

CalibrationSelfTestOtherWizardPageContainer::CalibrationSelfTestOtherWizardPageContainer(QWidget* parent)
    : CalibrationWizardPageContainer(parent)
{
    // The device information is asked for as on the other pages, though
    // no text here shows the serial number.
    whiteTileSerialNumber();
    auto* first = new CalibrationStep1PageContents(this);
    first->setDescriptionText(
        tr("Self test your instrument by lifting the instrument into open air (not placed on anything)"));
    first->setBackgroundToLifted();
    createStep(1, false, true)->addPageContents(first);
    auto* last = new CalibrationStep3PageContents(this);
    last->setTopAreaText(tr("Tap the self test button to start self testing"));
    createStep(2, true, false)->addPageContents(last);
    // A click on the last page is passed to the container's own calibrationClicked, so users of
    // the container need not know its pages.
    connect(last, &CalibrationStep3PageContents::calibrationClicked, this,
            &CalibrationWizardPageContainer::calibrationClicked);
}
