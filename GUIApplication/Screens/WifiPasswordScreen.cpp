/*
 * Draws a touch keyboard and types the tapped characters into a line edit. Mouse events look up
 * the key under the finger and show its popup; on release the last key pressed goes through
 * onKeyClicked(), PushEventKey() and onCharsSelected() into the field. The key rows are built
 * once, and the caps and special flags decide which row is shown and answers to touch, so a change
 * of flag must be followed by updateKeypad(). Back and Next both empty the field before closing,
 * and Next alone emits the text.
 */
#include "WifiPasswordScreen.h"

#include "DataManager.h"
#include "KeyPadLabel.h"
#include "KeypadParts.h"
#include "KeypadNotification.h"
#include "Logging.h"
#include "XPushButton.h"
#include "ui_WifiPasswordScreen.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalMapper>

#include <algorithm>

namespace {
constexpr int kKeyPointSize = 20;
constexpr int kControlHeight = 55;
// Left edge of the space key. Shift takes the 52 pixels to its left and the special key what
// remains from 0, so 134 leaves the special key 82 pixels wide.
constexpr int kSpaceLeft = 108;
constexpr int kSpaceLeftWithSpecial = 134;

// The function's name only: nothing typed here may reach a log.
void trace(const char* function, const char* where)
{
    qCDebug(lcUi).noquote() << QLatin1String(function) << QLatin1String(where);
}

} // namespace

WifiPasswordScreen::WifiPasswordScreen(QWidget* parent)
    : DaddyPanel(parent)
    , ui(new Ui::WifiPasswordScreen)
{
    ui->setupUi(this);
    // Whatever the form says: no undo history or clipboard for a password.
    ui->textEdit->setEchoMode(QLineEdit::Password);
    ui->textEdit->setContextMenuPolicy(Qt::NoContextMenu);
    // Needs setupUi() done first, because it ends in updateKeypad(), which gives the field the
    // focus. It is virtual but called from the constructor, so an override in a subclass does not
    // run here.
    createKeypad();
    ui->textEdit->setFocus();
}

WifiPasswordScreen::~WifiPasswordScreen()
{
    // First, while ui still exists. A widget deleted below leaves its parent's child list, so the
    // base destructor does not delete it a second time.
    forgetText();
    delete m_signalMapper;
    delete m_keyPopup;
    for (const QVector<KeyPadLabel*>& row : qAsConst(m_keys))
        qDeleteAll(row);
    delete BtnSpace;
    delete BtnDelete;
    delete BtnShift;
    delete BtnSpecial;
    delete ui;
}

void WifiPasswordScreen::setTitle(const QString& title)
{
    ui->TxtTitle->setText(title);
}

QLineEdit* WifiPasswordScreen::textField() const
{
    return ui->textEdit;
}

// The start flags, caps on and special off, give row 0; turning special on leads to row 2, and
// shift from there to row 3.
WifiPasswordScreen::KeyRow WifiPasswordScreen::currentRow() const
{
    if (m_displaySpecial)
        return m_displayCap ? CapitalSpecialRow : LowerSpecialRow;
    return m_displayCap ? CapitalRow : LowerRow;
}

void WifiPasswordScreen::forgetText()
{
    ui->textEdit->clear();
    // clear() keeps an undo step; setText() on an empty field drops the history.
    ui->textEdit->setText(QString());
}

// ---- building the keyboard ------------------------------------------------

void WifiPasswordScreen::createKeypad()
{
    KeypadArray layout;
    DataManager::instance()->loadKeypad(QStringLiteral("wifi"), layout);
    // Fills m_keys and gives the y position at which the control buttons are placed.
    const int top = KeypadParts::buildKeyRows(this, layout, m_keys);
    // Reads rows 2 and 3 directly, so m_keys must hold at least four rows by now, empty ones
    // included. With both special rows empty the special key is hidden and disabled.
    const bool hasSpecial = !m_keys[CapitalSpecialRow].isEmpty() || !m_keys[LowerSpecialRow].isEmpty();
    const int spaceLeft = hasSpecial ? kSpaceLeftWithSpecial : kSpaceLeft;

    auto makeButton = [this](const char* name) {
        XPushButton* button = KeypadParts::makeControlButton(this, name);
        button->setDebounceEnabled(false);
        return button;
    };
    BtnSpace = makeButton("BtnSpace");
    BtnSpace->setGeometry(spaceLeft, top, 104, kControlHeight);
    BtnSpace->setIcon(QIcon(QStringLiteral(":/Assets/keyboard_space_key.png")));
    BtnSpace->setIconSize(QSize(88, 44));

    BtnDelete = makeButton("BtnDelete");
    // QRect::right() is left + width - 1: with the space key at 134 and 104 wide, this key starts
    // at 237 and shares one pixel column with it.
    BtnDelete->setGeometry(BtnSpace->geometry().right(), top, 52, kControlHeight);
    BtnDelete->setIcon(QIcon(QStringLiteral(":/Assets/keyboard_back_key.png")));
    BtnDelete->setIconSize(QSize(44, 44));

    BtnShift = makeButton("BtnShift");
    BtnShift->setGeometry(spaceLeft - 52, top, 52, kControlHeight);
    BtnShift->setIcon(QIcon(QStringLiteral(":/Assets/keyboard_shift_key.png")));
    BtnShift->setIconSize(QSize(44, 44));

    BtnSpecial = makeButton("BtnSpecial");
    // Takes its width from the shift key's x, so shift has to be placed before it.
    BtnSpecial->setGeometry(0, top, BtnShift->x(), kControlHeight);
    BtnSpecial->setText(QCoreApplication::translate("WifiPasswordScreen", "ABC"));
    BtnSpecial->setVisible(hasSpecial);
    BtnSpecial->setEnabled(hasSpecial);

    connect(BtnSpace, &QPushButton::clicked, this, &WifiPasswordScreen::onSpaceClicked);
    connect(BtnDelete, &QPushButton::clicked, this, &WifiPasswordScreen::onDeleteClicked);
    connect(BtnShift, &QPushButton::clicked, this, &WifiPasswordScreen::onShiftClicked);
    connect(BtnSpecial, &QPushButton::clicked, this, &WifiPasswordScreen::onSpecialClicked);
    updateKeypad();
}

void WifiPasswordScreen::updateKeypad()
{
    // Rows other than the current one are disabled as well as hidden. Run again after each change
    // of a flag.
    const int shown = currentRow();
    for (int row = 0; row < m_keys.size(); ++row) {
        for (KeyPadLabel* key : qAsConst(m_keys[row])) {
            key->setVisible(row == shown);
            key->setEnabled(row == shown);
        }
    }

    // A button reads a lone "&" as a shortcut mark: "&&" shows "&".
    BtnSpecial->setText(m_displaySpecial ? QStringLiteral("ABC") : QStringLiteral("@&&*"));
    // Starts from the full size each time, so a label that had to shrink does not leave the next
    // one small. A text 100 pixels wide on a key 82 wide gives a ratio of 0.82 and 16.4 points; a
    // text that fits keeps 20. The check for sizes above 0 keeps the divisions valid.
    QFont font = BtnSpecial->font();
    font.setPointSize(kKeyPointSize);
    const QFontMetricsF metrics(font);
    const qreal textWidth = metrics.horizontalAdvance(BtnSpecial->text());
    const qreal lineHeight = metrics.height();
    if (textWidth > 0 && lineHeight > 0) {
        const qreal ratio = std::min(BtnSpecial->width() / textWidth, BtnSpecial->height() / lineHeight);
        if (ratio < 1.0)
            font.setPointSizeF(kKeyPointSize * ratio);
    }
    BtnSpecial->setFont(font);
    // A tapped button may have taken the focus; the field gets it back so the cursor stays in
    // view.
    ui->textEdit->setFocus();
}

// ---- the title bar --------------------------------------------------------

void WifiPasswordScreen::on_BtnBack_clicked()
{
    trace(Q_FUNC_INFO, " beginning");
    playSoundButtonClick();
    // Emptied before closing, since closing may lead to the deletion of this screen.
    forgetText();
    CloseScreen();
}

void WifiPasswordScreen::on_BtnNext_clicked()
{
    trace(Q_FUNC_INFO, " beginning");
    playSoundButtonClick();
    // Copied out before forgetText() empties the field.
    QString password = ui->textEdit->text();
    forgetText();
    // Closed first: the page's answer may delete this screen, and nothing
    // here runs after the signal.
    QPointer<WifiPasswordScreen> self(this);
    CloseScreen();
    // If closing has deleted the screen, there is no object left to emit from, and the password is
    // dropped with this local copy.
    if (!self)
        return;
    emit PasswordEntered(password);
}

void WifiPasswordScreen::onGoHome()
{
    emit GotoHomeScreenSignal();
}

void WifiPasswordScreen::on_BtnDisplayPassword_clicked(bool checked)
{
    ui->textEdit->setEchoMode(checked ? QLineEdit::Normal : QLineEdit::Password);
    ui->textEdit->setFocus();
}

// ---- keys -------------------------------------------------------------------

void WifiPasswordScreen::onKeyClicked(const QString& keyText)
{
    PushEventKey(keyText);
}

void WifiPasswordScreen::PushEventKey(const QString& keyText)
{
    onCharsSelected(keyText);
}

void WifiPasswordScreen::onCharsSelected(const QString& chars)
{
    // insert() replaces the selection, as a typed key does.
    ui->textEdit->insert(chars);
    ui->textEdit->setFocus();
}

void WifiPasswordScreen::onSpaceClicked()
{
    // Takes the same path as a label key, so an override of onKeyClicked() sees spaces too.
    onKeyClicked(QStringLiteral(" "));
}

void WifiPasswordScreen::onDeleteClicked()
{
    // Removes the selection if there is one, otherwise the character left of the cursor; on an
    // empty field it does nothing.
    ui->textEdit->backspace();
    ui->textEdit->setFocus();
}

void WifiPasswordScreen::onShiftClicked()
{
    onDisplayCaps(!m_displayCap);
}

void WifiPasswordScreen::onSpecialClicked()
{
    onDisplaySpecial(!m_displaySpecial);
}

void WifiPasswordScreen::onDisplayCaps(bool displayCaps)
{
    // The special flag stays as it is, so shift works within the letters or within the special
    // characters.
    m_displayCap = displayCaps;
    updateKeypad();
}

void WifiPasswordScreen::onDisplaySpecial(bool displaySpecial)
{
    m_displaySpecial = displaySpecial;
    updateKeypad();
}

QWidget* WifiPasswordScreen::createKeyPressedNotification(const QString& text)
{
    // A child of this screen, so it cannot outlive it.
    return new KeypadNotification(text, this);
}

// ---- touch ----------------------------------------------------------------------

KeyPadLabel* WifiPasswordScreen::keyAt(const QPoint& pos) const
{
    const int row = currentRow();
    // Searches the current row alone, so a hidden key is not hit. Null between keys, or when the
    // row does not exist.
    return row < m_keys.size() ? KeypadParts::keyAt(m_keys[row], pos) : nullptr;
}

void WifiPasswordScreen::mousePressEvent(QMouseEvent* event)
{
    DaddyPanel::mousePressEvent(event);
    if (KeyPadLabel* key = keyAt(event->pos()))
        onKeyPressed(key);
}

void WifiPasswordScreen::mouseMoveEvent(QMouseEvent* event)
{
    // A finger that slides moves the press from key to key; once off the keys the press is given
    // up, so lifting there types nothing.
    if (KeyPadLabel* key = keyAt(event->pos()))
        onKeyPressed(key);
    else
        onKeyReleased();
}

void WifiPasswordScreen::mouseReleaseEvent(QMouseEvent* event)
{
    DaddyPanel::mouseReleaseEvent(event);
    // Types the key last pressed, not the one under the release point: press one key, slide to a
    // second and lift, and the second is typed. The text is read before onKeyReleased() hands
    // m_currentKey on to be released.
    if (m_currentKey)
        onKeyClicked(m_currentKey->text());
    onKeyReleased();
}

void WifiPasswordScreen::onKeyPressed(QWidget* key)
{
    // The popup is made through a callback, so an override of createKeyPressedNotification() is
    // used.
    KeypadParts::pressKey(key, m_currentKey, m_keyPopup,
                          [this](const QString& text) { return createKeyPressedNotification(text); });
}

void WifiPasswordScreen::onKeyReleased()
{
    KeypadParts::releaseKey(m_currentKey, m_keyPopup);
}
