/*
 * Shared display rules for slider rows: the caller passes its own slider and labels, and nothing
 * is kept here between calls.
 */
#include "SettingsSliderRow.h"

#include "KLabel.h"

#include <QAbstractSlider>
#include <QSlider>

namespace {
// A style sheet set on a label replaces the one before it, so both colours repeat the white
// background.
const char* const kGreyText = "color: rgb(109, 110, 113);\nbackground-color: rgb(255, 255, 255);";
const char* const kBlueText = "color: rgb(28, 117, 188);\nbackground-color: rgb(255, 255, 255);";
} // namespace

namespace SettingsSliderRow {

bool actionReports(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepAdd:
    case QAbstractSlider::SliderPageStepSub:
        return true;
    default:
        return false;
    }
}

void showValue(const QSlider* slider, KLabel* entryField, KLabel* maxText, bool allowNever, int value)
{
    // With a maximum of 120 and never allowed, 119 shows "119" in grey, while 120 empties the
    // field and turns the end label blue.
    const bool never = allowNever && value == slider->maximum();
    entryField->setText(never ? QString() : QString::number(value));
    maxText->setStyleSheet(QLatin1String(never ? kBlueText : kGreyText));
}

void showMaximum(const QSlider* slider, KLabel* maxText, bool allowNever, const QString& never)
{
    maxText->setText(allowNever ? never : QString::number(slider->maximum()));
}

} // namespace SettingsSliderRow
