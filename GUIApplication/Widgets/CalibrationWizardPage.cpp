/*
 * Frames one contents widget with a title and two arrows. An arrow click plays the button sound
 * and goes out as a signal; turning the page is left to whoever connects. The page owns its
 * contents and deletes them on replacement or on its own destruction.
 */
#include "CalibrationWizardPage.h"

#include "ui_CalibrationWizardPage.h"

CalibrationWizardPage::CalibrationWizardPage(QWidget* parent)
    : SamplePage(parent)
    , ui(new Ui::CalibrationWizardPage)
{
    ui->setupUi(this);
}

CalibrationWizardPage::~CalibrationWizardPage()
{
    // Inside a destructor this virtual call runs this class's version, even for a derived page.
    clearPageContents();
    delete ui;
}

void CalibrationWizardPage::setTitle(const QString& title)
{
    ui->labelSubHeader->setText(title);
}

QString CalibrationWizardPage::title() const
{
    return ui->labelSubHeader->text();
}

void CalibrationWizardPage::setLeftButtonEnabled(bool enabled)
{
    ui->BtnPageLeft->setEnabled(enabled);
    ui->BtnPageLeft->setVisible(enabled);
}

void CalibrationWizardPage::setRightButtonEnabled(bool enabled)
{
    ui->BtnPageRight->setEnabled(enabled);
    ui->BtnPageRight->setVisible(enabled);
}

// Takes ownership of the widget. The old contents are deleted first, so the widget already shown
// must not be passed again; null just leaves the page empty.
void CalibrationWizardPage::addPageContents(QWidget* contents)
{
    clearPageContents();
    m_pageContents = contents;
    if (!contents)
        return;
    contents->setParent(this);
    contents->setGeometry(0, 45, 320, 350);
    // setParent() hides a widget, so it has to be shown again.
    contents->show();
}

void CalibrationWizardPage::clearPageContents()
{
    if (!m_pageContents)
        return;
    QObject::disconnect(this, nullptr, m_pageContents, nullptr);
    QObject::disconnect(m_pageContents, nullptr, this, nullptr);
    delete m_pageContents;
    m_pageContents = nullptr;
}

void CalibrationWizardPage::on_BtnPageRight_clicked()
{
    playSoundButtonClick();
    emit gotoRightPage();
}

void CalibrationWizardPage::on_BtnPageLeft_clicked()
{
    playSoundButtonClick();
    emit gotoLeftPage();
}
