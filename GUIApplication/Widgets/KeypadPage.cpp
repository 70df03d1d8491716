/*
 * Makes flat image buttons and routes their clicked, pressed and released signals through three
 * signal mappers, so one slot of each kind serves all keys. A subclass fills the page between
 * beginKeys() and endKeys(): the mappers must exist before a key is made and are joined to the
 * slots afterwards. A click leaves as keyClicked() with the mapped text, while press and release
 * put up and take down the bubble held in m_notificationPopup.
 */
#include "KeypadPage.h"

#include "XPushButton.h"

#include <QLabel>
#include <QSignalMapper>

KeypadPage::KeypadPage(QWidget* parent, QSize keySize, const QString& keyImage)
    : QWidget(parent)
    , m_keySize(keySize)
    , m_keyImage(keyImage)
{
    setGeometry(0, 0, 320, 236);
}

KeypadPage::~KeypadPage()
{
    removeKeys();
    delete m_signalMapper;
    delete m_signalMapperPressed;
    delete m_signalMapperReleased;
    delete m_notificationPopup;
}

void KeypadPage::beginKeys()
{
    // Deleting the old mappers also drops their connections and mappings, so a rebuilt page does
    // not report a click twice.
    delete m_signalMapper;
    delete m_signalMapperPressed;
    delete m_signalMapperReleased;
    m_signalMapper = new QSignalMapper(this);
    m_signalMapperPressed = new QSignalMapper(this);
    m_signalMapperReleased = new QSignalMapper(this);
}

void KeypadPage::endKeys()
{
    connect(m_signalMapper, &QSignalMapper::mappedString, this, &KeypadPage::onKeyClicked);
    connect(m_signalMapperPressed, &QSignalMapper::mappedWidget, this, &KeypadPage::onKeyPressed);
    connect(m_signalMapperReleased, &QSignalMapper::mappedWidget, this, &KeypadPage::onKeyReleased);
}

// The text is mapped here as well as shown: a key from the plain createKey() gets no text mapping,
// so its click would emit nothing until one is set.
XPushButton* KeypadPage::createKey(QString text)
{
    XPushButton* key = createKey();
    key->setText(text);
    m_signalMapper->setMapping(key, text);
    return key;
}

XPushButton* KeypadPage::createKey()
{
    auto* key = new XPushButton(this);
    key->resize(m_keySize);
    QFont f = key->font();
    f.setPointSize(15);
    f.setWeight(75);
    f.setBold(true);
    key->setFont(f);
    key->setFocusPolicy(Qt::NoFocus);
    key->setAutoFillBackground(false);
    key->setFlat(true);
    key->setStyleSheet(QStringLiteral("color: rgb(0, 174, 239);\nbackground-image: url(%1);").arg(m_keyImage));
    connect(key, &QPushButton::clicked, m_signalMapper, qOverload<>(&QSignalMapper::map));
    connect(key, &QPushButton::pressed, m_signalMapperPressed, qOverload<>(&QSignalMapper::map));
    connect(key, &QPushButton::released, m_signalMapperReleased, qOverload<>(&QSignalMapper::map));
    // These two mappers pass on the button itself, because the bubble needs its text and its
    // place.
    m_signalMapperPressed->setMapping(key, key);
    m_signalMapperReleased->setMapping(key, key);
    m_keys.append(key);
    return key;
}

void KeypadPage::removeKeys()
{
    qDeleteAll(m_keys);
    m_keys.clear();
}

void KeypadPage::onKeyClicked(QString keyText)
{
    emit keyClicked(keyText);
}

QLabel* KeypadPage::createKeyPressedNotification(QString text)
{
    // A child of the window, not of the page, so the bubble can reach beyond the page's edges
    // without being clipped.
    auto* bubble = new QLabel(text, window());
    bubble->setObjectName(QStringLiteral("notification"));
    bubble->resize(61, 73);
    QFont f = bubble->font();
    f.setPointSize(24);
    f.setBold(true);
    bubble->setFont(f);
    bubble->setAlignment(Qt::AlignCenter);
    bubble->setStyleSheet(
        QStringLiteral("background-image: url(:/Keyboard/touch_popup.png);\ncolor: rgb(0, 174, 239);"));
    return bubble;
}

void KeypadPage::onKeyPressed(QWidget* btn)
{
    // The pointer is cleared at once, since the return below would otherwise leave it pointing at
    // a deleted label.
    delete m_notificationPopup;
    m_notificationPopup = nullptr;
    auto* key = qobject_cast<XPushButton*>(btn);
    if (!key)
        return;
    m_notificationPopup = createKeyPressedNotification(key->text());
    // Placed in the window's coordinates: centred on the key, standing on its top.
    const QPoint top = key->mapTo(window(), QPoint(key->width() / 2, 0));
    // A key 93 wide at window x 20 has its centre at 20 + 46 = 66; the 61-wide bubble then starts
    // at 66 - 30 = 36.
    m_notificationPopup->move(top.x() - m_notificationPopup->width() / 2, top.y() - m_notificationPopup->height());
    m_notificationPopup->raise();
    m_notificationPopup->show();
}

void KeypadPage::onKeyReleased(QWidget*)
{
    if (!m_notificationPopup)
        return;
    m_notificationPopup->hide();
    delete m_notificationPopup;
    m_notificationPopup = nullptr;
}
