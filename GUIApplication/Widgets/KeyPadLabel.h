#ifndef KEYPADLABEL_H
#define KEYPADLABEL_H

#include "Instrument.h"
#include "KLabel.h"

// One key of the on-screen keyboard: a plain label that keeps the layout
// record it was made from. It takes no touches; the keyboard hit-tests.
class KeyPadLabel : public KLabel
{
    Q_OBJECT
public:
    explicit KeyPadLabel(QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    explicit KeyPadLabel(const QString& text, QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());

    void setKey(const KEYPAD_BUTTON_T& key) { m_Key = key; }
    KEYPAD_BUTTON_T key() const { return m_Key; }

private:
    KEYPAD_BUTTON_T m_Key;
};

#endif
