/*
 * Frames one page container with a title, an illuminant and observer text, and two arrow buttons.
 * The viewer owns the container: adding another deletes the previous one, and so does destroying
 * the viewer. The arrows just play a sound and emit a signal, leaving the page change to whoever
 * receives it.
 */
#include "SampleDetailsViewer.h"
#include "ui_SampleDetailsViewer.h"

#include "SampleDetailsPageContainer.h"
#include "StringTables.h"

namespace {
const QRect kContainerGeometry(0, 45, 320, 350);
}

SampleDetailsViewer::SampleDetailsViewer(QWidget* parent)
    : SamplePage(parent)
    , ui(new Ui::SampleDetailsViewer)
{
    ui->setupUi(this);
}

SampleDetailsViewer::~SampleDetailsViewer()
{
    clearPageContainer();
    delete ui;
}

void SampleDetailsViewer::addPageContainer(SampleDetailsPageContainer* container)
{
    clearPageContainer();
    m_pageContainer = container;
    // Passing null simply leaves the viewer empty.
    if (!m_pageContainer)
        return;
    // Changing a widget's parent hides it, hence the show() at the end.
    m_pageContainer->setParent(this);
    m_pageContainer->setGeometry(kContainerGeometry);
    // A hidden widget gets its resize event only when shown: lay the pages
    // and tabs out at the final size now.
    m_pageContainer->updatePage();
    m_pageContainer->updateAllPagePosition();
    m_pageContainer->show();
}

void SampleDetailsViewer::clearPageContainer()
{
    if (!m_pageContainer)
        return;
    // Cuts the connections first, so nothing the container emits while being destroyed reaches
    // this viewer.
    disconnect(m_pageContainer, nullptr, this, nullptr);
    delete m_pageContainer;
    m_pageContainer = nullptr;
}

void SampleDetailsViewer::setTitle(const QString& title)
{
    ui->labelSubHeader->setText(title);
}

void SampleDetailsViewer::setIllumObs(COLOR_ILLUM_OBS_T illumObs)
{
    // The enum value serves directly as the index into the text table.
    setIllumObsText(getStringFromList(int(illumObs), ILLUM_OBS_TABLE));
}

void SampleDetailsViewer::setIllumObsText(const QString& text)
{
    ui->labelIllumObs->setText(text);
}

void SampleDetailsViewer::setLeftButtonEnabled(bool enabled)
{
    ui->BtnPageLeft->setEnabled(enabled);
    ui->BtnPageLeft->setVisible(enabled);
}

void SampleDetailsViewer::setRightButtonEnabled(bool enabled)
{
    ui->BtnPageRight->setEnabled(enabled);
    ui->BtnPageRight->setVisible(enabled);
}

// setupUi() connects this slot by its name, so it must keep matching the button's object name.
void SampleDetailsViewer::on_BtnPageRight_clicked()
{
    playSoundButtonClick();
    emit gotoRightPage();
}

void SampleDetailsViewer::on_BtnPageLeft_clicked()
{
    playSoundButtonClick();
    emit gotoLeftPage();
}
