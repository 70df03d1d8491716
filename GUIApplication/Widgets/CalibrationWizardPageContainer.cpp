/*
 * Creates the step pages, wires their arrows to the container's paging and keeps them in the
 * inherited page list; it also reads the tile's serial number from the device information.
 */
#include "CalibrationWizardPageContainer.h"

#include "CalibrationWizardPage.h"
#include "SystemOutCommands.h"

CalibrationWizardPageContainer::CalibrationWizardPageContainer(QWidget* parent)
    : BottomDotsPageContainer(parent)
{
}

// The page comes back without contents; the caller adds them. Pages are appended, so the order of
// calls is the paging order, whatever number step puts in the title.
CalibrationWizardPage* CalibrationWizardPageContainer::createStep(unsigned int step, bool leftEnabled,
                                                                  bool rightEnabled)
{
    auto* page = new CalibrationWizardPage(this);
    page->setTitle(tr("Step %1").arg(step));
    page->setLeftButtonEnabled(leftEnabled);
    page->setRightButtonEnabled(rightEnabled);
    connect(page, &SamplePage::gotoRightPage, this, &PageContainer::onGotoRightPage);
    connect(page, &SamplePage::gotoLeftPage, this, &PageContainer::onGotoLeftPage);
    appendPage(page);
    return page;
}

CalibrationWizardPage* CalibrationWizardPageContainer::page(int index) const
{
    if (index < 0 || index >= m_widgetList.size())
        return nullptr;
    // Null as well when the entry is some other kind of widget.
    return qobject_cast<CalibrationWizardPage*>(m_widgetList.at(index));
}

QString CalibrationWizardPageContainer::whiteTileSerialNumber()
{
    DEVICE_INFO_T info;
    if (CmdOut_GetDeviceInfo(info) != STATUS_OK)
        return QString();
    return info.whitetileSerialNum;
}
