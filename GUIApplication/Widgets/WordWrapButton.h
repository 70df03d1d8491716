#ifndef WORDWRAPBUTTON_H
#define WORDWRAPBUTTON_H

#include "XPushButton.h"

#include <QColor>

class KLabel;

// An XPushButton whose text is carried by a word-wrapping child label that
// covers the button; the button's own text stays empty.
class WordWrapButton : public XPushButton
{
    Q_OBJECT
public:
    explicit WordWrapButton(QWidget* parent = nullptr);
    ~WordWrapButton() override;

    KLabel* label() const { return m_pKLabel; }

public slots:
    virtual void setText(const QString& text);
    virtual void setFont(const QFont& font);
    virtual void setFontColor(int r, int g, int b);
    virtual void setFontColor(QRgb rgb);
    virtual void setFontColor(QColor color);
    virtual void setGeometry(const QRect& rect);
    virtual void setGeometry(int x, int y, int w, int h);
    virtual void setTextAutoSize(bool on);
    virtual QString text() const;
    virtual void setHiddenString(const QString& hidden);
    virtual QString getHiddenString() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    KLabel* m_pKLabel;
    QString m_hiddenString;
};

#endif
