#ifndef SETTINGSMEASUREMENTPAGE_H
#define SETTINGSMEASUREMENTPAGE_H

#include "Instrument.h"
#include "SettingsPage.h"

#include <QStringList>

class QListWidgetItem;
class SettingsListSelectionCheckableItem;
class SettingsListSelectionCompressedSliderItem;
class SettingsListSelectionHeader;
class SettingsListSelectionToggleItem;

// The measurement options: automatic measurement and its delay, the
// pressure-sensor override, the L*a*b*/L*C*h display and the default
// measurement mode of new jobs. The switches are written at once; the other
// edits stay in the user parameters and are written, in one fixed order, on
// Back, before a power command the operator chose with the page open, or,
// should the page be closed another way, when it goes away. Only what the
// operator changed is written: a value the service changed meanwhile is
// never written over with an old one. What the service refuses is said on
// the page after Back, before the power command goes, or on the screen the
// operator comes to when the page went another way.
class SettingsMeasurementPage : public SettingsPage
{
    Q_OBJECT
public:
    explicit SettingsMeasurementPage(QWidget* parent = nullptr);
    ~SettingsMeasurementPage() override;

    EditRefusal writeUnsentEdits() override;
    bool hasPendingEdits() const { return m_delayEdited || m_averagingEdited; }

public slots:
    void onUpdatePage() override;

protected slots:
    void on_BtnBack_clicked() override;
    virtual void onCreatePage();
    virtual void onSettingSelected(int setting);
    virtual void onmSliderChanged(int value);
    virtual void onnSliderChanged(int value);
    virtual void onAutoMeasChanged(bool state);
    virtual void onAutoMeasureTimeoutSliderChanged(int value);
    virtual void onUpdateAutoMeasureState(bool state);
    virtual void onLABCHChanged(bool state);
    virtual void onUpdateDisplayLABCHState(bool state);
    virtual void onOverridePressureSensor(bool state);
    virtual void onUpdateOveridePressureSensorState(bool state);

private:
    QString onOffText(const QString& pattern, bool state) const;
    // The edited parameters of the page, in the service's order; a refused
    // write is read back, so the user parameters hold what the service holds.
    // What the service did not take, one sentence each.
    QStringList writeParameters();
    // Writes a switch; the state it is in now, with a notice when that is
    // not the state asked for or the service did not confirm it.
    bool writeSwitch(PARAMETER_TYPE_T param, bool state, const QString& pattern);
    // The delay slider at the whole second nearest to the held delay, which
    // its value shows as held (a fraction the service holds included).
    void showAutoMeasureTimeout();

    SettingsListSelectionHeader* m_pAutoMeasureHeader = nullptr;
    SettingsListSelectionToggleItem* m_pAutoMeasureToggle = nullptr;
    SettingsListSelectionCompressedSliderItem* m_pAutoMeasureTimeoutSlider = nullptr;
    QListWidgetItem* m_AutoMeasureTimeoutSliderListWidgetItem = nullptr;
    SettingsListSelectionToggleItem* m_pLABCH_Toggle = nullptr;
    SettingsListSelectionToggleItem* m_pOverridePressureSensorToggle = nullptr;
    SettingsListSelectionCompressedSliderItem* m_mSlider = nullptr;
    SettingsListSelectionCompressedSliderItem* m_nSlider = nullptr;
    QListWidgetItem* m_mSliderItem = nullptr;
    QListWidgetItem* m_nSliderItem = nullptr;
    SettingsListSelectionCheckableItem* m_measModes[4] = {};
    bool m_delayEdited = false;
    bool m_averagingEdited = false;
};

#endif
