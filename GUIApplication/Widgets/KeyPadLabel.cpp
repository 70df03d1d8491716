/*
 * Both constructors value-initialise the key record, which setKey replaces later.
 */
#include "KeyPadLabel.h"

KeyPadLabel::KeyPadLabel(QWidget* parent, Qt::WindowFlags f)
    : KLabel(parent, f)
    , m_Key()
{
}

KeyPadLabel::KeyPadLabel(const QString& text, QWidget* parent, Qt::WindowFlags f)
    : KLabel(text, parent, f)
    , m_Key()
{
}
