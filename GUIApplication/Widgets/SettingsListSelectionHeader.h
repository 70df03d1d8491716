/*
 * Declares a title row that keeps no text or alignment of its own: both live in the label of its
 * form.
 */
#ifndef SETTINGSLISTSELECTIONHEADER_H
#define SETTINGSLISTSELECTIONHEADER_H

#include "FlickButton.h"

namespace Ui {
class SettingsListSelectionHeader;
}

// A section title inside a settings list; no pressed feedback.
class SettingsListSelectionHeader : public FlickButton
{
    Q_OBJECT
public:
    explicit SettingsListSelectionHeader(const QString& text, QWidget* parent = nullptr);
    ~SettingsListSelectionHeader() override;

    void setText(const QString& text);
    QString text() const;
    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const;

private:
    // Owned by this object and deleted in the destructor.
    Ui::SettingsListSelectionHeader* ui;
};

#endif
