#ifndef SETTINGSSLIDERROW_H
#define SETTINGSSLIDERROW_H

// What the tall and the compact slider rows share: when a slider action
// reports the value, and how the value and "Never" labels show a value.

class KLabel;
class QSlider;
class QString;

namespace SettingsSliderRow {

// Single and page steps report at once; moving to either end or dragging do not.
bool actionReports(int action);
// The value label shows the number, or nothing at the "Never" end, whose
// label is lit while the value rests there.
void showValue(const QSlider* slider, KLabel* entryField, KLabel* maxText, bool allowNever, int value);
// "Never" (already translated by the row) or the slider's maximum.
void showMaximum(const QSlider* slider, KLabel* maxText, bool allowNever, const QString& never);

} // namespace SettingsSliderRow

#endif
