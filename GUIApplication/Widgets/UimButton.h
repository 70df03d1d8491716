#ifndef UIMBUTTON_H
#define UIMBUTTON_H

#include "FlickButton.h"

namespace Ui {
class UimButton;
}

// One candidate of the input method's strip. Its look follows the bool
// property "selected" through its style sheet.
class UimButton : public FlickButton
{
    Q_OBJECT
public:
    explicit UimButton(QWidget* parent = nullptr);
    ~UimButton() override;

    int GetTextWidth() const;
    bool isSelectedCandidate() const;
    // Sets "selected" and applies the style again, so the image follows.
    void setSelectedCandidate(bool selected);

private:
    Ui::UimButton* ui;
};

#endif
