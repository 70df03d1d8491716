#include "DaddyPanel.h"

#include "ConnectByName.h"
#include "DataManager.h"
#include "GUIAPI.h"
#include "LockScreen.h"
#include "Logging.h"
#include "NotificationPopup.h"
#include "PowerDownPopup.h"
#include "ScreenMaster.h"
#include "SystemOutSelfTestPowerCommands.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>

#include <mutex>

namespace {
std::mutex s_factoryMutex;

// The property that orders a screen's covers (stampCover).
const char* const kCoverStamp = "velmarinCoverStamp";

// The standard popups and overlays; tests may register other builders.
DaddyPanelPopupFactory plainFactory()
{
    DaddyPanelPopupFactory f;
    f.notificationPopup = [](QWidget* parent, DaddyPanelPopupFactory::NotificationKind kind, const QString& btnText,
                             const QString& headerText, const QString& messageText) -> PopupPanel* {
        NotificationPopup* popup = kind == DaddyPanelPopupFactory::Error ? new ErrorPopup(parent)
                                                                         : new NotificationPopup(parent);
        popup->setButtonText(btnText);
        popup->setHeaderText(headerText);
        popup->setMessageText(messageText);
        return popup;
    };
    f.powerDownPopup = [](QWidget* parent) -> PopupPanel* { return new PowerDownPopup(parent); };
    f.lockScreen = [](QWidget* parent, const QString& title) -> QWidget* {
        auto* overlay = new LockScreen(parent);
        if (!title.isEmpty())
            overlay->setTitle(title);
        return overlay;
    };
    f.syncScreen = [](QWidget* parent) -> QWidget* { return new SyncScreen(parent); };
    return f;
}

DaddyPanelPopupFactory& factorySetting()
{
    static DaddyPanelPopupFactory factory = plainFactory();
    return factory;
}

} // namespace

DaddyPanel::DaddyPanel(QWidget* parent)
    : VelmarinFullScreenPanel(parent)
{
    init(TRANSITION_EFFECT_POP, TRANSITION_DIRECTION_IN_LEFT);
}

// The direction and effect arguments are not applied: every screen starts
// with the pop transition and chooses another through the setters.
DaddyPanel::DaddyPanel(TRANSITION_DIRECTION_T, QWidget* parent)
    : DaddyPanel(parent)
{
}

DaddyPanel::DaddyPanel(TRANSITION_EFFECT_T, QWidget* parent)
    : DaddyPanel(parent)
{
}

DaddyPanel::~DaddyPanel()
{
    // Closed in this order: popups (newest first), lock or sync overlay,
    // calibrating overlay, message box, power-down popup. Deleted at once:
    // after the screen is gone nothing would close them. Cut off first: a
    // screen being destroyed hears nothing of its covers going.
    for (QWidget* cover : std::initializer_list<QWidget*>{m_lockScreen.data(), m_calPopup.data(), m_messageBox.data(),
                                                          m_powerDownPopup.data()}) {
        if (cover)
            QObject::disconnect(cover, nullptr, this, nullptr);
    }
    for (const QPointer<PopupPanel>& popup : qAsConst(m_popups)) {
        if (popup)
            QObject::disconnect(popup.data(), nullptr, this, nullptr);
    }
    for (int i = m_popups.size() - 1; i >= 0; --i)
        delete m_popups.at(i).data();
    m_popups.clear();
    delete m_lockScreen.data();
    delete m_calPopup.data();
    delete m_messageBox.data();
    delete m_powerDownPopup.data();
}

void DaddyPanel::setPopupFactory(const DaddyPanelPopupFactory& factory)
{
    const DaddyPanelPopupFactory plain = plainFactory();
    DaddyPanelPopupFactory f = factory;
    if (!f.notificationPopup)
        f.notificationPopup = plain.notificationPopup;
    if (!f.powerDownPopup)
        f.powerDownPopup = plain.powerDownPopup;
    if (!f.lockScreen)
        f.lockScreen = plain.lockScreen;
    if (!f.syncScreen)
        f.syncScreen = plain.syncScreen;
    std::lock_guard<std::mutex> lock(s_factoryMutex);
    factorySetting() = f;
}

DaddyPanelPopupFactory DaddyPanel::popupFactory()
{
    std::lock_guard<std::mutex> lock(s_factoryMutex);
    return factorySetting();
}

void DaddyPanel::init(TRANSITION_EFFECT_T effect, TRANSITION_DIRECTION_T direction)
{
    qRegisterMetaType<SCREEN_ID_T>("SCREEN_ID");
    qRegisterMetaType<SCREEN_ID_T>("SCREEN_ID_T");

    m_calPopup = nullptr;
    m_messageBox = nullptr;
    m_powerDownPopup = nullptr;
    m_lockScreen = nullptr;
    m_ActiveStatus = false;
    m_ScreenIsClosing = false;
    m_transitionInEffect = TRANSITION_EFFECT_POP;
    m_transitionOutEffect = TRANSITION_EFFECT_POP;
    m_transitionInDirection = TRANSITION_DIRECTION_IN_LEFT;
    m_transitionOutDirection = TRANSITION_DIRECTION_OUT_LEFT;
    m_transitionDone = false;

    // Drawn plainly: the opacity effect is installed only while a fade runs
    // (FadeTransition). Drawn through an effect, a screen repainted as a
    // cover was raised over it was at times drawn over that cover on an X
    // display.

    SetTransitionIn(effect, direction);

    // Joined before the parent's slots, so the mark is set by the time the
    // stack handles the request, also for one raised from a constructor.
    connect(this, &DaddyPanel::CloseScreenSignal, this, [this](QWidget* widget) {
        if (widget == this)
            m_closeSignalled = true;
    });
    connect(this, &DaddyPanel::RemoveAndAddScreenToStack, this, [this](QWidget* widget, SCREEN_ID_T) {
        if (widget == this)
            m_closeSignalled = true;
    });
    connect(this, &DaddyPanel::GotoHomeScreenSignal, this, [this] {
        if (!isHomeScreen())
            m_closeSignalled = true;
    });

    connectToParent();

    m_powerDownTimer.setParent(this);
    m_powerDownTimer.setSingleShot(true);
    connect(&m_powerDownTimer, &QTimer::timeout, this, &DaddyPanel::onPowerDownTimeout);

    connect(&m_propertyAnimationIn, &QAbstractAnimation::finished, this, &DaddyPanel::onTransitionEnded);
    connect(&m_propertyAnimationOut, &QAbstractAnimation::finished, this, &DaddyPanel::onTransitionEnded);
    connect(&m_propertyAnimationIn, &QAbstractAnimation::finished, this, &DaddyPanel::pageInView);
    connect(&m_propertyAnimationOut, &QAbstractAnimation::finished, this, &DaddyPanel::pageOutOfView);

    API_SignalMaster* hub = API_SignalMaster::instance();
    connect(hub, &API_SignalMaster::JobInfoUpdated, this, &DaddyPanel::onUpdateScreen);
    connect(hub, &API_SignalMaster::MeasurementIssue, this, &DaddyPanel::onMeasurementIssue);
    DataManager* data = DataManager::instance();
    // The service's text message the screen manager's keeper hears alone.
    ByName::connect(data, "updateSystemState(SYSTEM_STATE_T)", this, "onUpdateSystemState(SYSTEM_STATE_T)");
}

void DaddyPanel::connectToParent()
{
    QObject* p = parent();
    if (!p)
        return;
    // The screen manager takes every request, so a name it does not offer is
    // a fault; another parent takes only the requests it has slots for.
    const auto join = p == stackOf() ? &ByName::connect : &ByName::connectIfOffered;
    join(this, "AddScreenToStack(SCREEN_ID_T)", p, "onAddScreenToStack(SCREEN_ID_T)", Qt::AutoConnection);
    join(this, "CloseCurrentScreen()", p, "onCloseCurrentScreen()", Qt::AutoConnection);
    join(this, "CloseScreenSignal(QWidget*)", p, "onCloseScreen(QWidget*)", Qt::AutoConnection);
    join(this, "RemoveAndAddScreenToStack(QWidget*,SCREEN_ID_T)", p,
         "onRemoveAndAddScreenToStack(QWidget*,SCREEN_ID_T)", Qt::AutoConnection);
    join(this, "GotoHomeScreenSignal()", p, "onGotoHomeScreen()", Qt::AutoConnection);
    join(this, "GotoSyncScreenSignal()", p, "onGotoSyncScreen()", Qt::AutoConnection);
}

// ------------------------------------------------------------- navigation

void DaddyPanel::GotoScreen(SCREEN_ID_T screenId)
{
    emit AddScreenToStack(screenId);
}

void DaddyPanel::onGotoScreen(SCREEN_ID_T screenID)
{
    GotoScreen(screenID);
}

void DaddyPanel::CloseAndGotoScreen(SCREEN_ID_T screenId)
{
    if (m_ScreenIsClosing)
        return;
    m_ScreenIsClosing = true;
    emit RemoveAndAddScreenToStack(this, screenId);
}

void DaddyPanel::CloseScreen()
{
    if (m_ScreenIsClosing)
        return;
    m_ScreenIsClosing = true;
    QPointer<DaddyPanel> self(this);
    performTransitionOut();
    if (!self)
        return;
    emit CloseScreenSignal(this);
}

void DaddyPanel::onGoHome()
{
    // Already home: the stack stays as it is, and so must this screen, or it
    // would count as leaving for good and take nothing more the service says.
    if (m_ScreenIsClosing || isHomeScreen())
        return;
    m_ScreenIsClosing = true;
    emit GotoHomeScreenSignal();
}

void DaddyPanel::leaveStack()
{
    m_leftStack = true;
    m_ScreenIsClosing = true;
    m_powerDownTimer.stop();
    SetActiveStatus(false);
    // Gone with the screen, even while it is still the current one.
    hideCovers();
    QObject::disconnect(API_SignalMaster::instance(), nullptr, this, nullptr);
    if (DataManager* data = DataManager::instance())
        QObject::disconnect(data, nullptr, this, nullptr);
}

QVector<EditRefusal> DaddyPanel::writeUnsentEdits()
{
    return {};
}

bool DaddyPanel::event(QEvent* event)
{
    // Slots queued for the screen before it left the stack: a screen that
    // is gone must not act on them.
    if (m_leftStack && event->type() == QEvent::MetaCall)
        return true;
    return VelmarinFullScreenPanel::event(event);
}

void DaddyPanel::GotoSyncScreen()
{
    emit GotoSyncScreenSignal();
}

void DaddyPanel::onStatusBarBtn_clicked()
{
    GotoScreen(CONFIG_MAIN_SCREEN_ID);
}

void DaddyPanel::SetActiveStatus(bool active)
{
    m_ActiveStatus = active;
    // Before the screen hears of it: what it decides sees its covers where
    // the operator does.
    if (active)
        raiseCovers();
    else if (!isOnTop())
        hideCovers();
    emit setActiveStatusSignal(active);
    if (active)
        grabKeyboard();
    else
        releaseKeyboard();
    update();
}

void DaddyPanel::onUpdateScreen()
{
}

void DaddyPanel::onStatusUpdate()
{
}

void DaddyPanel::onUpdateSystemState(SYSTEM_STATE_T)
{
    onCloseCalScreen();
}

// onMeasurementIssue: DaddyPanelIssues.cpp.

PopupPanel* DaddyPanel::onShowTagInvalidPopup()
{
    return nullptr;
}

// ----------------------------------------------------------------- popups

void DaddyPanel::letGo(QWidget* widget)
{
    m_coverOrder.removeAll(QPointer<QWidget>(widget));
    widget->hide();
    QObject::disconnect(this, nullptr, widget, nullptr);
    QObject::disconnect(widget, nullptr, this, nullptr);
}

void DaddyPanel::discard(QWidget* widget)
{
    if (!widget)
        return;
    letGo(widget);
    widget->deleteLater();
}

void DaddyPanel::watchCover(QWidget* cover)
{
    // Deleted by someone else while it covers the screen (its parent, its
    // own self-close): gone all the same. Told from the event loop, not from
    // inside a destructor. One closed here is cut off from the screen first
    // and says nothing twice. The list is tidied then too: while destroyed()
    // is raised the widget is half destroyed and its guard not yet cleared,
    // so comparing the guards would read it as the popup it no longer is.
    connect(cover, &QObject::destroyed, this, [this] {
        QTimer::singleShot(0, this, [this] {
            m_popups.removeAll(QPointer<PopupPanel>());
            m_coverOrder.removeAll(QPointer<QWidget>());
            onCoverGone();
        });
    });
}

ScreenMaster* DaddyPanel::screenManager() const
{
    for (QObject* p = parent(); p; p = p->parent()) {
        if (auto* master = qobject_cast<ScreenMaster*>(p))
            return master;
    }
    return nullptr;
}

ScreenMaster* DaddyPanel::stackOf() const
{
    ScreenMaster* master = screenManager();
    return master && parent() == master ? master : nullptr;
}

PopupPanel* DaddyPanel::sayToOperator(const QString& header, const QString& message, const QString& objectName)
{
    if (ScreenMaster* master = screenManager())
        return master->addNotice(header, message, objectName);
    PopupPanel* popup = objectName == QLatin1String("NotificationPopup")
                            ? onShowNotificationPopup(tr("OK"), header, message)
                            : onShowErrorPopup(tr("OK"), header, message);
    if (popup && !objectName.isEmpty())
        popup->setObjectName(objectName);
    return popup;
}

bool DaddyPanel::isHomeScreen() const
{
    ScreenMaster* master = stackOf();
    return master && master->homeScreen() == this;
}

bool DaddyPanel::isOnTop() const
{
    if (ScreenMaster* master = stackOf())
        return master->currentScreen() == this;
    return true;
}

void DaddyPanel::stampCover(QWidget* cover)
{
    // User-interface thread only, like the covers.
    static quint64 stamps = 0;
    if (cover && !cover->property(kCoverStamp).isValid())
        cover->setProperty(kCoverStamp, ++stamps);
}

void DaddyPanel::addCover(QWidget* cover)
{
    m_coverOrder.removeAll(QPointer<QWidget>());
    stampCover(cover);
    const quint64 stamp = cover->property(kCoverStamp).toULongLong();
    int at = m_coverOrder.size();
    while (at > 0 && m_coverOrder.at(at - 1)->property(kCoverStamp).toULongLong() > stamp)
        --at;
    m_coverOrder.insert(at, cover);
    watchCover(cover);
    if (isOnTop()) {
        // Raised with what came after it, which stays above it.
        for (int i = at; i < m_coverOrder.size(); ++i) {
            m_coverOrder.at(i)->raise();
            m_coverOrder.at(i)->show();
        }
    } else {
        cover->hide();
    }
    onCoverAdded();
}

void DaddyPanel::raiseCovers()
{
    m_coverOrder.removeAll(QPointer<QWidget>());
    for (const QPointer<QWidget>& cover : qAsConst(m_coverOrder)) {
        cover->raise();
        cover->show();
    }
}

void DaddyPanel::hideCovers()
{
    for (const QPointer<QWidget>& cover : qAsConst(m_coverOrder)) {
        if (cover)
            cover->hide();
    }
}

QVector<QWidget*> DaddyPanel::covers() const
{
    QVector<QWidget*> list;
    for (const QPointer<QWidget>& cover : m_coverOrder) {
        if (cover)
            list.append(cover.data());
    }
    return list;
}

bool DaddyPanel::isCovered() const
{
    return !covers().isEmpty();
}

QVector<PopupPanel*> DaddyPanel::popups() const
{
    QVector<PopupPanel*> list;
    for (const QPointer<PopupPanel>& p : m_popups) {
        if (p)
            list.append(p.data());
    }
    return list;
}

void DaddyPanel::onAddPopup(PopupPanel* popup)
{
    if (!popup)
        return;
    m_popups.append(popup);
    addCover(popup);
}

void DaddyPanel::onClosePopup(PopupPanel* popup)
{
    if (!popup)
        return;
    const bool listed = m_popups.removeAll(QPointer<PopupPanel>(popup)) > 0;
    discard(popup);
    if (listed)
        onCoverGone();
}

void DaddyPanel::onClosePopup()
{
    onClosePopup(qobject_cast<PopupPanel*>(sender()));
}

void DaddyPanel::onCloseAllPopups()
{
    bool closed = false;
    for (int i = m_popups.size() - 1; i >= 0; --i) {
        PopupPanel* popup = m_popups.at(i).data();
        if (popup) {
            discard(popup);
            closed = true;
        }
        m_popups.remove(i);
    }
    if (closed)
        onCoverGone();
}

PopupPanel* DaddyPanel::onShowErrorPopup(QString btnText, QString headerText, QString messageText)
{
    PopupPanel* popup = popupFactory().notificationPopup(parentWidget(), DaddyPanelPopupFactory::Error, btnText,
                                                         headerText, messageText);
    ByName::connect(popup, "btnClicked()", this, "onClosePopup()");
    onAddPopup(popup);
    return popup;
}

PopupPanel* DaddyPanel::onShowNotificationPopup(QString btnText, QString headerText, QString messageText)
{
    PopupPanel* popup = popupFactory().notificationPopup(parentWidget(), DaddyPanelPopupFactory::Notification,
                                                         btnText, headerText, messageText);
    ByName::connect(popup, "btnClicked()", this, "onClosePopup()");
    onAddPopup(popup);
    return popup;
}

PopupPanel* DaddyPanel::onShowMessageBoxPopup(QString headerText, QString messageText)
{
    // In a screen manager its keeper shows the text on the top screen and
    // moves it on with the operator, in place of any older text. A screen
    // inside another is not on the stack: the one it lies in says it.
    if (ScreenMaster* master = screenManager())
        return master->addTextMessage(headerText, messageText);
    PopupPanel* box = popupFactory().notificationPopup(parentWidget(), DaddyPanelPopupFactory::Notification,
                                                       tr("OK"), headerText, messageText);
    adoptMessageBox(box);
    return box;
}

void DaddyPanel::adoptMessageBox(PopupPanel* box)
{
    if (!box || box == m_messageBox)
        return;
    // The new box covers the screen before the older one goes: never
    // uncovered between them, when it would decide to run.
    PopupPanel* older = m_messageBox;
    m_messageBox = box;
    ByName::connect(box, "btnClicked()", this, "onCloseMessageBox()");
    addCover(box);
    if (older) {
        discard(older);
        onCoverGone();
    }
}

void DaddyPanel::releasePopup(PopupPanel* popup)
{
    if (!popup || m_popups.removeAll(QPointer<PopupPanel>(popup)) == 0)
        return;
    letGo(popup);
    onCoverGone();
}

PopupPanel* DaddyPanel::releaseMessageBox()
{
    PopupPanel* box = m_messageBox;
    if (!box)
        return nullptr;
    m_messageBox = nullptr;
    letGo(box);
    onCoverGone();
    return box;
}

void DaddyPanel::onCloseMessageBox()
{
    if (!m_messageBox)
        return;
    discard(m_messageBox);
    m_messageBox = nullptr;
    onCoverGone();
}

// --------------------------------------------------------------- overlays

void DaddyPanel::onShowCalScreen()
{
    onCloseCalScreen();
    m_calPopup = popupFactory().lockScreen(parentWidget(), tr("Calibrating"));
    addCover(m_calPopup);
}

void DaddyPanel::onCloseCalScreen()
{
    if (!m_calPopup)
        return;
    discard(m_calPopup);
    m_calPopup = nullptr;
    onCoverGone();
}

void DaddyPanel::onShowLockScreen()
{
    if (m_lockScreen)
        return;
    m_lockScreen = popupFactory().lockScreen(parentWidget(), QString());
    addCover(m_lockScreen);
    // Drawn at once, before the caller goes on.
    QCoreApplication::processEvents();
}

void DaddyPanel::onShowSyncScreen()
{
    if (m_lockScreen)
        return;
    m_lockScreen = popupFactory().syncScreen(parentWidget());
    addCover(m_lockScreen);
    QCoreApplication::processEvents();
}

void DaddyPanel::onCloseLockScreen()
{
    if (!m_lockScreen)
        return;
    discard(m_lockScreen);
    m_lockScreen = nullptr;
    onCoverGone();
}

void DaddyPanel::onCloseSyncScreen()
{
    onCloseLockScreen();
}

// ------------------------------------------------------------ power-down

void DaddyPanel::keyPressEvent(QKeyEvent* event)
{
    if (!m_ActiveStatus)
        return;
    if (event->key() == Qt::Key_Return) {
        // A held button repeats its press; only the first one starts the hold.
        if (!event->isAutoRepeat())
            m_powerDownTimer.start(kPowerDownHoldMs);
        return;
    }
    VelmarinFullScreenPanel::keyPressEvent(event);
}

void DaddyPanel::keyReleaseEvent(QKeyEvent* event)
{
    // Repeated presses come with releases of their own while the button is still held.
    if (event->key() == Qt::Key_Return && !event->isAutoRepeat())
        m_powerDownTimer.stop();
    VelmarinFullScreenPanel::keyReleaseEvent(event);
}

void DaddyPanel::onPowerDownTimeout()
{
    onClosePowerDownPopup(m_powerDownPopup);
    // Beside the screens like every other cover, so that it lies over what
    // was shown before it (the text message, a notice): the main window's
    // child, also for a screen inside another; on the screen itself only for
    // a screen without a parent.
    QWidget* beside = screenManager();
    if (!beside)
        beside = parentWidget() ? parentWidget() : this;
    PopupPanel* popup = popupFactory().powerDownPopup(beside);
    m_powerDownPopup = popup;
    connect(popup, &PopupPanel::closePopup, this, &DaddyPanel::onClosePowerDownPopup);
    if (auto* powerPopup = qobject_cast<PowerDownPopup*>(popup)) {
        connect(powerPopup, &PowerDownPopup::chosen, this, &DaddyPanel::onPowerChosen);
        connect(powerPopup, &PowerDownPopup::cancelled, this, &DaddyPanel::onPowerCancelled);
    }
    addCover(popup);
}

void DaddyPanel::onPowerChosen(POWER_T action)
{
    QPointer<PowerDownPopup> question = qobject_cast<PowerDownPopup*>(sender());
    // The screen manager holds the one choice, which may outlive this
    // screen and its question until what must be read first is read.
    if (ScreenMaster* master = screenManager()) {
        master->choosePower(action, question);
        return;
    }
    const STATUS_T status = CmdOut_PowerOffReset(action);
    const bool refused = powerCommandRefused(status);
    if (refused)
        qCWarning(lcUi).noquote() << QStringLiteral("Power command %1 refused (0x%2)").arg(int(action)).arg(status, 0, 16);
    if (question)
        question->endChoice(status == STATUS_OK || refused);
}

void DaddyPanel::onPowerCancelled()
{
    if (ScreenMaster* master = screenManager())
        master->cancelPowerChoice();
}

void DaddyPanel::onClosePowerDownPopup(PopupPanel* popup)
{
    if (!popup || popup != m_powerDownPopup)
        return;
    discard(popup);
    m_powerDownPopup = nullptr;
    onCoverGone();
}

// ------------------------------------------------------------ transitions

void DaddyPanel::showEvent(QShowEvent* event)
{
    switch (m_transitionInEffect) {
    case TRANSITION_EFFECT_SLIDE:
        drawWithoutFade();
        SlideInTransition(GetGeometry(m_transitionInDirection), geometry());
        break;
    case TRANSITION_EFFECT_FADE:
        FadeInTransition();
        break;
    default:
        drawWithoutFade();
        emit pageInView();
        break;
    }
    VelmarinFullScreenPanel::showEvent(event);
}

QRect DaddyPanel::GetGeometry(TRANSITION_DIRECTION_T direction)
{
    const QRect g = geometry();
    switch (int(direction)) {
    case 0:
        return g.translated(width(), 0);
    case 1:
        return g.translated(-width(), 0);
    case 2:
        return g.translated(0, height());
    case 3:
        return g.translated(0, -height());
    default:
        return g;
    }
}

void DaddyPanel::SlideInTransition(const QRect& from, const QRect& to)
{
    SlideTransition(from, to, &m_propertyAnimationIn);
}

void DaddyPanel::SlideOutTransition(const QRect& from, const QRect& to)
{
    SlideTransition(from, to, &m_propertyAnimationOut);
}

void DaddyPanel::SlideTransition(const QRect& from, const QRect& to, QPropertyAnimation* animation)
{
    animation->stop();
    animation->setTargetObject(this);
    animation->setPropertyName("geometry");
    performTransition(from, to, kSlideMs, animation);
}

void DaddyPanel::FadeInTransition()
{
    FadeTransition(0.1, 1.0, &m_propertyAnimationIn);
}

void DaddyPanel::FadeOutTransition()
{
    FadeTransition(1.0, 0.1, &m_propertyAnimationOut);
}

void DaddyPanel::FadeTransition(double from, double to, QPropertyAnimation* animation)
{
    from = qBound(0.1, from, 1.0);
    to = qBound(0.1, to, 1.0);
    if (!waitForAnimation(animation, false))
        return;
    if (!m_opacityEffect) {
        m_opacityEffect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(m_opacityEffect);
    }
    m_opacityEffect->setOpacity(from);
    connect(animation, &QAbstractAnimation::finished, this, &DaddyPanel::onFadeEnded, Qt::UniqueConnection);
    animation->setTargetObject(m_opacityEffect);
    animation->setPropertyName("opacity");
    performTransition(from, to, kFadeMs, animation);
}

QGraphicsOpacityEffect* DaddyPanel::opacityEffect() const
{
    return m_opacityEffect;
}

void DaddyPanel::onFadeEnded()
{
    // Faded out, it stays dim until it is gone; faded in, it looks as it
    // does drawn plainly, and is drawn so from now on.
    if (m_opacityEffect && m_opacityEffect->opacity() >= 1.0)
        drawWithoutFade();
}

void DaddyPanel::drawWithoutFade()
{
    if (!m_opacityEffect)
        return;
    for (QPropertyAnimation* animation : {&m_propertyAnimationIn, &m_propertyAnimationOut}) {
        if (animation->targetObject() == m_opacityEffect)
            animation->stop();
    }
    // Deletes the effect.
    setGraphicsEffect(nullptr);
}

void DaddyPanel::performTransition(const QVariant& from, const QVariant& to, int durationMs, QPropertyAnimation* animation)
{
    m_transitionDone = false;
    // A wait that ran out leaves the old run going; start afresh.
    animation->stop();
    animation->setDuration(durationMs);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->start(QAbstractAnimation::KeepWhenStopped);
}

bool DaddyPanel::waitForAnimation(QPropertyAnimation* animation, bool untilTransitionDone)
{
    QPointer<DaddyPanel> self(this);
    QPointer<QPropertyAnimation> anim(animation);
    QElapsedTimer waited;
    waited.start();
    const qint64 limit = qint64(qMax(animation->duration(), 0)) + kTransitionWaitMarginMs;
    // Sleeps in the dispatcher between events; the tick only bounds each round.
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(10);
    connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(animation, &QAbstractAnimation::finished, &loop, &QEventLoop::quit);
    tick.start();
    for (;;) {
        if (!self || !anim)
            return false;
        const bool busy = untilTransitionDone ? !m_transitionDone : anim->state() == QAbstractAnimation::Running;
        if (!busy)
            return true;
        if (waited.elapsed() >= limit) {
            qCWarning(lcUi) << "Transition did not finish in time";
            return true;
        }
        loop.exec();
    }
}

void DaddyPanel::performTransitionOut()
{
    // A closing screen reacts no more to the hub or the data manager.
    QObject::disconnect(API_SignalMaster::instance(), nullptr, this, nullptr);
    if (DataManager* data = DataManager::instance())
        QObject::disconnect(data, nullptr, this, nullptr);

    QPropertyAnimation* animation = nullptr;
    switch (m_transitionOutEffect) {
    case TRANSITION_EFFECT_SLIDE:
        SlideOutTransition(geometry(), GetGeometry(m_transitionOutDirection));
        animation = &m_propertyAnimationOut;
        break;
    case TRANSITION_EFFECT_FADE:
        FadeOutTransition();
        animation = &m_propertyAnimationOut;
        break;
    default:
        break;
    }
    if (animation)
        waitForAnimation(animation, true);
}

void DaddyPanel::onTransitionEnded()
{
    m_transitionDone = true;
}

// --------------------------------------------------------------- setters

void DaddyPanel::SetTransitionInDirection(int direction)
{
    if (direction < 0 || direction >= NUM_TRANSITION_DIRECTIONS)
        return;
    m_transitionInDirection = TRANSITION_DIRECTION_T(direction);
    SetTransitionOutDirection(direction);
}

void DaddyPanel::SetTransitionOutDirection(int direction)
{
    if (direction < 0 || direction >= NUM_TRANSITION_DIRECTIONS)
        return;
    m_transitionOutDirection = TRANSITION_DIRECTION_T(direction);
}

void DaddyPanel::SetTransitionInEffect(int effect)
{
    if (effect < 0 || effect >= NUM_TRANSITION_EFFECTS)
        return;
    m_transitionInEffect = TRANSITION_EFFECT_T(effect);
    if (m_transitionInEffect == TRANSITION_EFFECT_POP)
        m_transitionDone = true;
    SetTransitionOutEffect(effect);
}

void DaddyPanel::SetTransitionOutEffect(int effect)
{
    if (effect < 0 || effect >= NUM_TRANSITION_EFFECTS)
        return;
    m_transitionOutEffect = TRANSITION_EFFECT_T(effect);
}

void DaddyPanel::SetTransitionIn(int effect, int direction)
{
    SetTransitionInEffect(effect);
    SetTransitionInDirection(direction);
}

void DaddyPanel::SetTransitionOut(int effect, int direction)
{
    SetTransitionOutEffect(effect);
    SetTransitionOutDirection(direction);
}
