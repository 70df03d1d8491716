/*
 * Creates pages for five fixed angles and adds the diffuse one when the instrument reports at
 * least six camera images. The tab text is stored before the page, because adding the page
 * rebuilds the tabs.
 */
#include "SampleDetailsPageContainerTexture.h"

#include "SampleTexturePage.h"
#include "StringTables.h"

SampleDetailsPageContainerTexture::SampleDetailsPageContainerTexture(QWidget* parent)
    : SampleDetailsPageContainer(parent)
{
    for (IMAGE_ANGLE_T angle : {IMAGE_NEG_45, IMAGE_NEG_15, IMAGE_15, IMAGE_45, IMAGE_80})
        appendPage(angle);
    if (Instrument_Get_Num_Camera_Images() >= 6)
        appendPage(IMAGE_DIFFUSE);
}

void SampleDetailsPageContainerTexture::appendPage(IMAGE_ANGLE_T angle)
{
    auto* page = new SampleTexturePage(angle, this);
    m_buttonStrings.append(getStringFromList(int(angle), IMAGE_ANGLE_TABLE));
    SampleDetailsPageContainer::appendPage(page);
}
