#ifndef XPUSHBUTTON_H
#define XPUSHBUTTON_H

#include <QPushButton>

// A push button that swallows a press, with its release, coming less than
// the debounce interval after its previous release; the first press never.
class XPushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit XPushButton(QWidget* parent = nullptr);

    // Greater than 0: the new interval; otherwise the interval stays.
    void setDebounceTime(int timeMs);
    int debounceTime() const { return m_debounceTimeMs; }
    void setDebounceEnabled(bool enable);
    bool isDebounceEnabled() const { return m_isDebounceEnabled; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qint64 m_debounceTime; // start of the interval, on the monotonic clock
    bool m_isDebounced = false;
    bool m_isDebounceEnabled = true;
    int m_debounceTimeMs = 250;
    bool m_firstTime = true;
};

#endif
