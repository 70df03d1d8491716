#include "SettingsNavigator.h"

#include "SettingsMainPage.h"
#include "SettingsPage.h"

#include <QSignalMapper>

SettingsNavigator::SettingsNavigator(QWidget* parent)
    : VelmarinPanel(parent)
{
    m_propertyAnimationIn.setEasingCurve(m_easingCurve);
    m_propertyAnimationOut.setEasingCurve(m_easingCurve);
    m_propertyAnimationIn.setPropertyName("geometry");
    m_propertyAnimationOut.setPropertyName("geometry");
    m_signalMapper = new QSignalMapper(this);

    auto* mainPage = new SettingsMainPage(this);
    setFirstPage(mainPage);
    connect(mainPage, &SettingsMainPage::closeSettings, this, &SettingsNavigator::onCloseSettings);

    connect(&m_propertyAnimationIn, &QPropertyAnimation::finished, this, &SettingsNavigator::onTransitionInEnded);
    connect(&m_propertyAnimationOut, &QPropertyAnimation::finished, this, &SettingsNavigator::onTransitionOutEnded);
}

SettingsNavigator::~SettingsNavigator()
{
    // The animations outlive nothing they point at.
    m_propertyAnimationIn.stop();
    m_propertyAnimationOut.stop();
    m_propertyAnimationIn.setTargetObject(nullptr);
    m_propertyAnimationOut.setTargetObject(nullptr);
    const QVector<SettingsPage*> pages = m_settingsPagesStack;
    m_settingsPagesStack.clear();
    for (SettingsPage* page : pages)
        delete page;
}

SettingsPage* SettingsNavigator::topPage() const
{
    return m_settingsPagesStack.isEmpty() ? nullptr : m_settingsPagesStack.last();
}

void SettingsNavigator::setFirstPage(SettingsPage* page)
{
    createNextPage(page);
}

void SettingsNavigator::onNextPage(SettingsPage* page)
{
    createNextPage(page);
}

void SettingsNavigator::createNextPage(SettingsPage* page)
{
    if (!page)
        return;
    // A slide still running ends first, or the page sliding out for the
    // push before stays halfway, shown under the pages above it.
    finishSlide();
    const int previousTop = m_settingsPagesStack.size() - 1;
    page->setParent(this);
    connect(page, &SettingsPage::nextPage, this, &SettingsNavigator::onNextPage);
    connect(page, &SettingsPage::previousPage, this, &SettingsNavigator::onPreviousPage);
    connect(page, &SettingsPage::GotoScreen, this, &SettingsNavigator::GotoScreen);
    connect(page, &SettingsPage::displayPopup, this, &SettingsNavigator::displayPopup);
    connect(page, &SettingsPage::closePopup, this, &SettingsNavigator::closePopup);
    connect(page, &SettingsPage::refusedOnLeaving, this, &SettingsNavigator::refusedOnLeaving);
    connect(page, &SettingsPage::powerNotDone, this, &SettingsNavigator::powerNotDone);
    connect(page, &SettingsPage::noticeForOperator, this, &SettingsNavigator::noticeForOperator);
    m_settingsPagesStack.append(page);
    page->show();
    page->raise();
    if (previousTop >= 0)
        onTransitionOutOfView(m_settingsPagesStack.at(previousTop));
}

void SettingsNavigator::onTransitionOutOfView(SettingsPage* page)
{
    page->raise();
    page->setEnabled(false);
    m_propertyAnimationOut.stop();
    m_propertyAnimationOut.setTargetObject(page);
    performTransition(m_propertyAnimationOut, page->geometry(), getOutsideGeometry(page), kSlideMs);
}

void SettingsNavigator::onTransitionOutEnded()
{
    if (auto* target = qobject_cast<QWidget*>(m_propertyAnimationOut.targetObject()))
        target->hide();
}

void SettingsNavigator::onPreviousPage()
{
    if (m_settingsPagesStack.size() <= 1)
        return;
    // A second Back while the page below is still coming in changes nothing.
    if (m_propertyAnimationIn.state() == QAbstractAnimation::Running)
        return;
    // The page below may still be sliding out: it turns back from where it
    // is (Qt would stop that slide anyway as this one starts on the page).
    m_propertyAnimationOut.stop();
    // The page being left takes no tap while the one below comes over it:
    // a row opened from it now would be taken for the page to remove.
    topPage()->setEnabled(false);
    SettingsPage* below = m_settingsPagesStack.at(m_settingsPagesStack.size() - 2);
    below->onUpdatePage();
    onTransitionIntoView(below);
}

void SettingsNavigator::onTransitionIntoView(SettingsPage* page)
{
    page->show();
    page->raise();
    m_propertyAnimationIn.stop();
    m_propertyAnimationIn.setTargetObject(page);
    performTransition(m_propertyAnimationIn, page->geometry(), QRect(0, 0, 320, 480), kSlideMs);
}

void SettingsNavigator::onTransitionInEnded()
{
    if (!m_settingsPagesStack.isEmpty()) {
        SettingsPage* leaving = m_settingsPagesStack.takeLast();
        leaving->hide();
        // Later, from the event loop: the page may still be inside a wait of
        // its own that processes events, and its connections end with it.
        leaving->disconnect(this);
        leaving->deleteLater();
    }
    if (SettingsPage* top = topPage())
        top->setEnabled(true);
}

void SettingsNavigator::finishSlide()
{
    // Jumping to the end stops the animation and runs its end as if it had
    // played out, on the page it was started for, so no page is left
    // halfway and the stack never changes under a slide-back.
    for (QPropertyAnimation* animation : {&m_propertyAnimationOut, &m_propertyAnimationIn}) {
        if (animation->state() != QAbstractAnimation::Stopped)
            animation->setCurrentTime(animation->totalDuration());
    }
}

QRect SettingsNavigator::getOutsideGeometry(SettingsPage* page) const
{
    return page->geometry().translated(-width(), 0);
}

void SettingsNavigator::performTransition(QPropertyAnimation& animation, const QVariant& from, const QVariant& to,
                                          int durationMs)
{
    animation.setDuration(durationMs);
    animation.setStartValue(from);
    animation.setEndValue(to);
    animation.start();
}

void SettingsNavigator::onCloseSettings()
{
    emit closeSettings();
}

void SettingsNavigator::clearSignalMapper()
{
    delete m_signalMapper;
    m_signalMapper = nullptr;
}

void SettingsNavigator::refreshSignalMapper()
{
    clearSignalMapper();
    m_signalMapper = new QSignalMapper(this);
}
