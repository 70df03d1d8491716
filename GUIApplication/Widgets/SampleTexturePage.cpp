/*
 * Fills one angle's texture labels from the active sample, once at construction and again when
 * DataManager reports textures and images loaded. onUpdateTextures reads the display setting on
 * each run and takes one of two paths: fixed texture values beside the form's captions, or named
 * parameters that supply their own captions. The set methods all go through setValueText, so the
 * numbers share one format.
 */
#include "SampleTexturePage.h"
#include "ui_SampleTexturePage.h"

#include "DataManager.h"
#include "SampleDetailsPage.h"
#include "UserParams.h"

SampleTexturePage::SampleTexturePage(IMAGE_ANGLE_T angle, QWidget* parent)
    : VelmarinPanel(parent)
    , ui(new Ui::SampleTexturePage)
    , m_angle(angle)
{
    ui->setupUi(this);
    // The form's sample numbers must never pass for measured values.
    for (QLabel* label : {ui->labelDCValue, ui->labelSIValue, ui->labelSDValue, ui->labelSGValue, ui->labelSAValue})
        label->clear();
    connect(DataManager::instance(), &DataManager::loadCurrentSamplesTexturesAndImagesComplete, this,
            &SampleTexturePage::onUpdateTextures);
    onUpdateTextures();
}

SampleTexturePage::~SampleTexturePage()
{
    delete ui;
}

void SampleTexturePage::setDC(double value)
{
    setValueText(ui->labelDCValue, value);
}

void SampleTexturePage::setSI(double value)
{
    setValueText(ui->labelSIValue, value);
}

void SampleTexturePage::setSD(double value)
{
    setValueText(ui->labelSDValue, value);
}

void SampleTexturePage::setSG(double value)
{
    setValueText(ui->labelSGValue, value);
}

void SampleTexturePage::setSA(double value)
{
    setValueText(ui->labelSAValue, value);
}

void SampleTexturePage::setValueText(QLabel* label, double value)
{
    label->setText(SampleDetailsPage::formatValue(value));
}

void SampleTexturePage::onUpdateTextures()
{
    const Sample sample = DataManager::instance()->getActiveSampleObject();
    // Without a valid sample the labels stay as they are, which on the first run means blank
    // values.
    if (!sample.isSampleValid())
        return;

    if (!UserParams::instance()->getDisplayTextureParameters()) {
        const TEXTURE_T texture = sample.getTexture(m_angle);
        // SA gets no value on this path, so its label keeps what it had.
        setDC(texture.directionalCoarseness);
        setSG(texture.sparkleGrade);
        setSD(texture.sparkleDensity);
        setSI(texture.sparkleIntensity);
        return;
    }

    // Captions and values are all emptied first, since at most two of the five pairs are filled
    // below.
    for (QLabel* label : {ui->labelDC, ui->labelSI, ui->labelSD, ui->labelSG, ui->labelSA, ui->labelDCValue,
                          ui->labelSIValue, ui->labelSDValue, ui->labelSGValue, ui->labelSAValue})
        label->setText(QString());

    const QVector<TEXTURE_PARAMETER_T> parameters = sample.getTextureParameters(m_angle);
    // -1 means not found. For the names sg, C, c the loop ends with grade 0 and coarseness 2.
    int coarseness = -1;
    int grade = -1;
    // By name, in any case; a later entry of the same name replaces an earlier one.
    for (int i = 0; i < parameters.size(); ++i) {
        const QString name = parameters.at(i).name.toUpper();
        if (name == QLatin1String("C"))
            coarseness = i;
        else if (name == QLatin1String("SG"))
            grade = i;
    }
    // C takes the first pair of labels and SG the second; SG alone moves up into the first,
    // leaving no gap. The DC and SI in the label names do not bind what is shown here.
    if (coarseness >= 0) {
        ui->labelDC->setText(parameters.at(coarseness).name);
        setValueText(ui->labelDCValue, double(parameters.at(coarseness).value));
        if (grade >= 0) {
            ui->labelSI->setText(parameters.at(grade).name);
            setValueText(ui->labelSIValue, double(parameters.at(grade).value));
        }
    } else if (grade >= 0) {
        ui->labelDC->setText(parameters.at(grade).name);
        setValueText(ui->labelDCValue, double(parameters.at(grade).value));
    }
}
