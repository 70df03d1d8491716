#ifndef SADPUPPYSCREEN_H
#define SADPUPPYSCREEN_H

#include "DaddyPanel.h"

namespace Ui {
class SadPuppyScreen;
}

// The error screen after the connection to the service was lost; its
// button leads home.
class SadPuppyScreen : public DaddyPanel
{
    Q_OBJECT
public:
    explicit SadPuppyScreen(QWidget* parent = nullptr);
    ~SadPuppyScreen() override;

    QString title() const;
    QString message() const;
    QString buttonText() const;

private slots:
    void on_Btn_clicked();

private:
    Ui::SadPuppyScreen* ui;
};

#endif
