#ifndef FLICKBUTTON_H
#define FLICKBUTTON_H

#include "XPushButton.h"

#include <QIcon>
#include <QRect>

// The flat, transparent button every list row is built on: it hands every
// press, move and release on to the list's scroller and clicks on release
// only while it still lies under the finger.
class FlickButton : public XPushButton
{
    Q_OBJECT
public:
    explicit FlickButton(QWidget* parent = nullptr);

    void setBackground(const QString& backgroundResourceFile);
    void setPressedBackground(const QString& backgroundResourceFile);
    void clearPressedBackground();
    void setLastInList(bool lastInList);
    bool isLastInList() const { return m_lastInList; }
    bool hasPressedBackground() const { return m_pressedSet; }

public slots:
    virtual void sendClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect screenBox() const;
    QPixmap scaledImage(const QString& file) const;

    QRect m_pressedBox;
    QIcon m_backgroundIcon;
    QIcon m_backgroundPressedIcon;
    QString m_backgroundIconFile;
    bool m_pressedSet = false;
    bool m_lastInList = false;
};

#endif
