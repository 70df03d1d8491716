/*
 * Declares a small widget whose text can be given at construction or changed later.
 */
#ifndef KEYPADNOTIFICATION_H
#define KEYPADNOTIFICATION_H

#include <QWidget>

namespace Ui {
class KeypadNotification;
}

// The bubble above a touched key, showing its character.
class KeypadNotification : public QWidget
{
    Q_OBJECT
public:
    explicit KeypadNotification(QWidget* parent = nullptr);
    KeypadNotification(const QString& text, QWidget* parent = nullptr);
    ~KeypadNotification() override;

    void setText(const QString& text);
    QString text() const;

private:
    // Owned by the widget and deleted in its destructor.
    Ui::KeypadNotification* ui;
};

#endif
