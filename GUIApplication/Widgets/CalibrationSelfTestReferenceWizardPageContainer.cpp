/*
 * Builds three pages in its constructor, from the tile instruction through the placing of the
 * instrument to the start button, whose click is passed to the container's own calibrationClicked.
 */
#include "CalibrationSelfTestReferenceWizardPageContainer.h"

#include "CalibrationStep1PageContents.h"
#include "CalibrationStep2PageContents.h"
#include "CalibrationStep3PageContents.h"
#include "CalibrationWizardPage.h"

CalibrationSelfTestReferenceWizardPageContainer::CalibrationSelfTestReferenceWizardPageContainer(QWidget* parent)
    : CalibrationWizardPageContainer(parent)
{
    const QString serial = whiteTileSerialNumber();
    auto* first = new CalibrationStep1PageContents(this);
    // The number is inserted after tr(), because the translation is looked up by the text with its
    // %1 placeholder; a text already filled in would not be found.
    first->setDescriptionText(tr("Self test your instrument by using the effect reference tile included with your instrument. Serial Number: %1").arg(serial));
    first->setBackgroundToReference();
    createStep(1, false, true)->addPageContents(first);
    auto* second = new CalibrationStep2PageContents(this);
    second->setDescriptionText(tr("Place the instrument on the effect reference tile by aligning the white line on the desired reference"));
    createStep(2, true, true)->addPageContents(second);
    auto* last = new CalibrationStep3PageContents(this);
    last->setTopAreaText(tr("Tap the self test button to start self testing"));
    createStep(3, true, false)->addPageContents(last);
    connect(last, &CalibrationStep3PageContents::calibrationClicked, this,
            &CalibrationWizardPageContainer::calibrationClicked);
}
