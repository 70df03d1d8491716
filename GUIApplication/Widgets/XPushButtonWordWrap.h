#ifndef XPUSHBUTTONWORDWRAP_H
#define XPUSHBUTTONWORDWRAP_H

#include "XPushButton.h"

// An XPushButton whose text, when too large for the button, breaks once at
// its first blank.
class XPushButtonWordWrap : public XPushButton
{
    Q_OBJECT
public:
    explicit XPushButtonWordWrap(QWidget* parent = nullptr);

public slots:
    virtual void setFont(const QFont& font);
    virtual void setText(const QString& text);
    virtual void setStyleSheet(const QString& styleSheet);
};

#endif
