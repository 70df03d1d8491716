#ifndef KEYPADNUMBERS_H
#define KEYPADNUMBERS_H

#include "KeypadPage.h"

// The older keypad's digits page: 1 to 9 in three rows, then 0.
class KeypadNumbers : public KeypadPage
{
    Q_OBJECT
public:
    explicit KeypadNumbers(QWidget* parent = nullptr);
    ~KeypadNumbers() override;

protected:
    void createKeys() override;
};

#endif
