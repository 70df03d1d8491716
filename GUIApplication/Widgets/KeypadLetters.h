#ifndef KEYPADLETTERS_H
#define KEYPADLETTERS_H

#include "KeypadPage.h"

// The older keypad's letters page: A to Z in four rows of 7, 6, 7 and 6.
class KeypadLetters : public KeypadPage
{
    Q_OBJECT
public:
    explicit KeypadLetters(QWidget* parent = nullptr);
    ~KeypadLetters() override;

protected:
    void createKeys() override;
};

#endif
