/*
 * Passes the parent on to the panel; the page adds only signals, so it has nothing to set up.
 */
#include "SamplePage.h"

SamplePage::SamplePage(QWidget* parent)
    : VelmarinPanel(parent)
{
}
