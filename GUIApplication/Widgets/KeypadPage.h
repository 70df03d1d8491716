#ifndef KEYPADPAGE_H
#define KEYPADPAGE_H

#include <QString>
#include <QVector>
#include <QWidget>

class QLabel;
class QSignalMapper;
class XPushButton;

// Shared part of the older keypad's two pages: the keys as buttons, a
// bubble over the pressed key, and keyClicked() with the key's text.
class KeypadPage : public QWidget
{
    Q_OBJECT
public:
    ~KeypadPage() override;

    const QVector<XPushButton*>& keys() const { return m_keys; }
    QLabel* notificationPopup() const { return m_notificationPopup; }

signals:
    void keyClicked(QString keyText);

protected slots:
    void onKeyClicked(QString keyText);
    void onKeyPressed(QWidget* btn);
    void onKeyReleased(QWidget* btn);

protected:
    KeypadPage(QWidget* parent, QSize keySize, const QString& keyImage);

    virtual void createKeys() = 0;
    virtual void removeKeys();
    virtual XPushButton* createKey(QString text);
    virtual XPushButton* createKey();
    // Makes fresh mappers for the keys createKeys() is about to make.
    void beginKeys();
    // Joins the mappers to this page once every key is made.
    void endKeys();
    QLabel* createKeyPressedNotification(QString text);

    QVector<XPushButton*> m_keys;
    QSignalMapper* m_signalMapper = nullptr;
    QSignalMapper* m_signalMapperPressed = nullptr;
    QSignalMapper* m_signalMapperReleased = nullptr;
    QLabel* m_notificationPopup = nullptr;

private:
    QSize m_keySize;
    QString m_keyImage;
};

#endif
