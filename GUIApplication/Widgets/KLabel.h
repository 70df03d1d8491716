#ifndef KLABEL_H
#define KLABEL_H

#include <QFont>
#include <QLabel>

// A label with a maximum text length and, when auto-sized, a font that
// shrinks until the text fits; fitting always starts from the default font.
class KLabel : public QLabel
{
    Q_OBJECT
public:
    // The fitting never goes below these sizes: a text that does not fit
    // even then keeps this size (and is clipped) instead of vanishing.
    static constexpr int kMinimumPointSize = 5;
    static constexpr int kMinimumPixelSize = 7;

    explicit KLabel(QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    explicit KLabel(const QString& text, QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());

    QString defaultText() const { return m_defaultText; }
    QFont defaultFont() const { return m_defaultFont; }

public slots:
    void setAutoSize(bool on);
    bool getAutoSize() const { return m_autoSize; }
    void setMaxTextLength(int length = -1);
    int getMaxTextLength() const { return m_maxTextLength; }
    virtual void setText(const QString& text);
    virtual void setFont(QFont font);

private:
    void init();
    QFont fittedFont(const QString& shown) const;

    bool m_autoSize = false;
    int m_maxTextLength = -1;
    QFont m_defaultFont;
    QString m_defaultText;
};

#endif
