#ifndef WIFIPASSWORDSCREEN_H
#define WIFIPASSWORDSCREEN_H

#include "DaddyPanel.h"

#include <QString>
#include <QVector>

class KeyPadLabel;
class QLineEdit;
class QSignalMapper;
class XPushButton;

namespace Ui {
class WifiPasswordScreen;
}

// The keyboard on which the operator types a Wi-Fi network's password. The
// Wi-Fi page creates it over itself (it is not on the screen stack) and
// deletes it when it closes. It hands the text on once and keeps nothing:
// the field is emptied on Next and Back, the text is masked unless the
// operator asks to see it, and it never composes, whatever the language.
class WifiPasswordScreen : public DaddyPanel
{
    Q_OBJECT
public:
    // The key rows, in m_keys order.
    enum KeyRow { CapitalRow = 0, LowerRow = 1, CapitalSpecialRow = 2, LowerSpecialRow = 3 };

    explicit WifiPasswordScreen(QWidget* parent = nullptr);
    ~WifiPasswordScreen() override;

    virtual void setTitle(const QString& title);

    // For inspection.
    const QVector<QVector<KeyPadLabel*>>& keys() const { return m_keys; }
    KeyRow currentRow() const;
    QWidget* keyPopup() const { return m_keyPopup; }
    QLineEdit* textField() const;

signals:
    void PasswordEntered(QString password);

public slots:
    virtual void onKeyClicked(const QString& keyText);
    virtual void onDeleteClicked();
    virtual void onSpaceClicked();
    virtual void onShiftClicked();
    virtual void onSpecialClicked();
    virtual void onDisplayCaps(bool displayCaps);
    virtual void onDisplaySpecial(bool displaySpecial);
    virtual void onKeyPressed(QWidget* key);
    virtual void onKeyReleased();
    virtual void onCharsSelected(const QString& chars);
    // The corner asks for home but does not close this screen: it is not on
    // the stack, so only Back, Next or its page end it.
    void onGoHome() override;

    void on_BtnDisplayPassword_clicked(bool checked);
    void on_BtnBack_clicked();
    void on_BtnNext_clicked();

protected slots:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

protected:
    virtual void createKeypad();
    virtual void updateKeypad();
    virtual QWidget* createKeyPressedNotification(const QString& text);
    virtual void PushEventKey(const QString& keyText);

    QSignalMapper* m_signalMapper = nullptr;
    QVector<QVector<KeyPadLabel*>> m_keys;
    QWidget* m_keyPopup = nullptr;
    KeyPadLabel* m_currentKey = nullptr;
    XPushButton* BtnDelete = nullptr;
    XPushButton* BtnEnter = nullptr;
    XPushButton* BtnSpace = nullptr;
    XPushButton* BtnShift = nullptr;
    XPushButton* BtnSpecial = nullptr;
    bool m_displayCap = true;
    bool m_displaySpecial = false;
    Ui::WifiPasswordScreen* ui;

private:
    KeyPadLabel* keyAt(const QPoint& pos) const;
    // Empties the field, its undo history included.
    void forgetText();
};

#endif
