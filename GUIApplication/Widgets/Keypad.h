#ifndef KEYPAD_H
#define KEYPAD_H

#include <QString>
#include <QWidget>

namespace Ui {
class Keypad;
}

// The older self-contained keypad: a letters page and a numbers page with
// Space, Delete and a page toggle. It reports what is typed and edits nothing.
class Keypad : public QWidget
{
    Q_OBJECT
public:
    explicit Keypad(QWidget* parent = nullptr);
    ~Keypad() override;

signals:
    void keyClicked(QString keyText);
    void deleteClicked();

private slots:
    void on_BtnNumLetter_clicked();
    void on_BtnDelete_clicked();
    void on_BtnSpace_clicked();
    void onKeyClicked(QString keyText);

private:
    Ui::Keypad* ui;
};

#endif
