#ifndef VELMARINPANEL_H
#define VELMARINPANEL_H

#include "Sounds.h"

#include <QWidget>

// Any panel: plays the event sounds in the audio thread and writes a line
// when it is shown or destroyed.
class VelmarinPanel : public QWidget
{
    Q_OBJECT
public:
    explicit VelmarinPanel(QWidget* parent = nullptr);
    ~VelmarinPanel() override;

signals:
    void playASound(SOUNDS sound);

public slots:
    void playSound(SOUNDS sound);
    void playSoundButtonClick();
    void playSoundMeasurementStarted();
    void playSoundMeasurementSuccessful();
    void playSoundMeasurementFailed();
    void playSoundCalculationFinished();
    void playSoundJobComplete();
    void playSoundErrorUser();
    void playSoundErrorApocalypse();
    void playSoundDeviceReady();
    void playSoundDevicePositioned();
    void stopAllSounds();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void playSoundFile(const QString& soundFile);
};

#endif
