#ifndef CLICKABLELABEL_H
#define CLICKABLELABEL_H

#include "KLabel.h"

#include <QRect>

// A KLabel that clicks on a left release inside it, unless the label moved
// away from under the finger since the press.
class ClickableLabel : public KLabel
{
    Q_OBJECT
public:
    explicit ClickableLabel(QWidget* parent = nullptr);
    explicit ClickableLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect screenBox() const;

    QRect m_pressedBox;
};

#endif
