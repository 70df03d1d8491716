/*
 * Provides a text editor with its own on-screen keyboard, bound to one job for its whole life. A
 * touch is matched to a key of the row in view and typed on release through onKeyClicked and
 * PushEventKey, which either inserts the text or, for Korean and Chinese, adds it to a letter
 * buffer whose candidates appear in a strip. The chosen candidate stays selected in the field, so
 * the next choice can replace it, until endComposition. Edits end in textEditChanged, which
 * applies the length limit and the duplicate-name colour. Derived editors read the field in
 * onNextAction and save through sendEdit.
 */
#include "JobKeypadScreen.h"

#include "DataManager.h"
#include "JobEditSender.h"
#include "KeyPadLabel.h"
#include "KeypadParts.h"
#include "KeypadNotification.h"
#include "MultilingualPopup.h"
#include "UserParams.h"
#include "VelmarinUIM.h"
#include "XPushButton.h"
#include "ui_JobKeypadScreen.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QSignalMapper>
#include <QStyle>
#include <QTextCursor>

#include <algorithm>

namespace {
constexpr int kKeyPointSize = 20;
constexpr int kControlHeight = 55;
constexpr int kSpaceLeft = 108;
constexpr int kSpaceLeftWithSpecial = 134;
constexpr int kCjkShift = 26;

// The field's underline is a border of its own: the entry picture is a plain
// ground, since the strips behind and below the field stretch it as well.
const char* const kPlainStyle =
    "background-image: url(:/Assets/entry_field.png);border: none;border-bottom: 2px solid rgb(30, 136, 229);"
    "selection-background-color: rgb(0, 174, 239);";
const char* const kDuplicateStyle =
    "background-image: url(:/Assets/entry_field.png);border: none;border-bottom: 2px solid rgb(30, 136, 229);"
    "color: rgb(200, 0, 0);";

bool isComposingLanguage(const QString& code)
{
    return code == QLatin1String("ko") || code == QLatin1String("zh_Hant") || code == QLatin1String("zh_Hans");
}

// The job the editors built now are opened on (user-interface thread only).
std::optional<int> s_openedOn;

} // namespace

// Keeps the value it replaces, so scopes can nest: 7 opened inside 3 gives 7, then 3 again. They
// must end in reverse order, as local variables do.
JobKeypadScreen::OpenedOn::OpenedOn(int jobDBIndex)
    : m_previous(s_openedOn)
{
    s_openedOn = jobDBIndex;
}

JobKeypadScreen::OpenedOn::~OpenedOn()
{
    s_openedOn = m_previous;
}

JobKeypadScreen::JobKeypadScreen(QWidget* parent)
    : DaddyPanel(parent)
    , ui(new Ui::JobKeypadScreen)
{
    // Taken first: building the keyboard already colours the text by it.
    if (s_openedOn) {
        m_jobDBIndex = s_openedOn;
    } else {
        const Job opened = DataManager::instance()->getActiveJobObject();
        if (opened.isJobValid())
            m_jobDBIndex = opened.getDBIndex();
    }
    ui->setupUi(this);
    // Called from the constructor, so virtual calls made while the keyboard is built reach this
    // class's versions, not a derived editor's. It needs the field that setupUi has just created.
    createKeypad();
    // Despite the slot's name, this signal brings it cursor moves that leave the text unchanged,
    // which is how a running composition notices that the operator tapped elsewhere.
    connect(ui->textEdit, &QPlainTextEdit::cursorPositionChanged, this, &JobKeypadScreen::on_textEdit_textChanged);
    ui->textEdit->setFocus();
}

JobKeypadScreen::~JobKeypadScreen()
{
    // A deleted child takes itself off its parent's list, so the base destructor does not delete
    // it again. Pointers still null, such as a popup that is not open, are harmless to delete.
    delete m_signalMapper;
    delete m_keyPopup;
    delete m_pMultilingualPopup;
    for (const QVector<KeyPadLabel*>& row : qAsConst(m_keys))
        qDeleteAll(row);
    delete BtnSpace;
    delete BtnDelete;
    delete BtnEnter;
    delete BtnShift;
    delete BtnSpecial;
    delete ui;
}

void JobKeypadScreen::setTitle(const QString& title)
{
    ui->TxtTitle->setText(title);
}

// Neither cuts text already in the field nor updates the keys; the new limit counts from the next
// textEditChanged or candidate.
void JobKeypadScreen::setEntryLength(int length)
{
    m_entryLength = length;
}

void JobKeypadScreen::setChangeColor(bool changeColor)
{
    m_changeColor = changeColor;
}

QPlainTextEdit* JobKeypadScreen::getTextEditPointer() const
{
    return ui->textEdit;
}

// Combines the two toggles into an index of m_keys: special off and capitals on gives 0, the
// starting row; special on and capitals off gives 3.
JobKeypadScreen::KeyRow JobKeypadScreen::currentRow() const
{
    if (m_displaySpecial)
        return m_displayCap ? CapitalSpecialRow : LowerSpecialRow;
    return m_displayCap ? CapitalRow : LowerRow;
}

std::optional<Job> JobKeypadScreen::editedJob() const
{
    if (!m_jobDBIndex)
        return std::nullopt;
    return DataManager::instance()->getJobOfDBIndex(*m_jobDBIndex);
}

bool JobKeypadScreen::sendEdit(const Job& job)
{
    if (!m_jobDBIndex) {
        refuseEditOfGoneJob();
        return false;
    }
    // The references captured here are good because sendJobEdit runs the lambda before it returns.
    // True means that no issue was raised during that call.
    return sendJobEdit([&] { DataManager::instance()->editJobOfDBIndex(*m_jobDBIndex, job); });
}

void JobKeypadScreen::refuseEditOfGoneJob()
{
    // Calls this screen's own handler directly rather than raising the hub's signal, so the
    // message does not depend on a connection.
    onMeasurementIssue(int(STATUS_JOB_DOES_NOT_EXIST));
}

// ---- building the keyboard ------------------------------------------------

void JobKeypadScreen::createKeypad()
{
    const KeypadArray layout = DataManager::instance()->getKeypadArray();
    const int top = KeypadParts::buildKeyRows(this, layout, m_keys);
    const bool hasSpecial = !m_keys[CapitalSpecialRow].isEmpty() || !m_keys[LowerSpecialRow].isEmpty();
    // With special keys Space starts at 134, Shift at 134 - 52 = 82, and the special button fills
    // 0 to 82. Without them Space starts at 108 and Shift at 56.
    const int spaceLeft = hasSpecial ? kSpaceLeftWithSpecial : kSpaceLeft;

    auto makeButton = [this](const char* name) { return KeypadParts::makeControlButton(this, name); };
    BtnSpace = makeButton("BtnSpace");
    BtnSpace->setGeometry(spaceLeft, top, 104, kControlHeight);
    BtnSpace->setIcon(QIcon(QStringLiteral(":/Assets/keyboard_space_key.png")));
    BtnSpace->setIconSize(QSize(88, 44));
    BtnSpace->setDebounceEnabled(false);

    BtnDelete = makeButton("BtnDelete");
    // QRect::right() is x + width - 1, so the buttons overlap by one pixel: with Space at 134 and
    // 104 wide, Delete starts at 237, and Enter at 288.
    BtnDelete->setGeometry(BtnSpace->geometry().right(), top, 52, kControlHeight);
    BtnDelete->setIcon(QIcon(QStringLiteral(":/Assets/keyboard_back_key.png")));
    BtnDelete->setIconSize(QSize(44, 44));
    BtnDelete->setDebounceEnabled(false);

    BtnEnter = makeButton("BtnEnter");
    BtnEnter->setGeometry(BtnDelete->geometry().right(), top, 52, kControlHeight);
    BtnEnter->setIcon(QIcon(QStringLiteral(":/Assets/keyboard_enter_key.png")));
    BtnEnter->setIconSize(QSize(52, 44));

    BtnShift = makeButton("BtnShift");
    BtnShift->setGeometry(spaceLeft - 52, top, 52, kControlHeight);
    BtnShift->setIcon(QIcon(QStringLiteral(":/Assets/keyboard_shift_key.png")));
    BtnShift->setIconSize(QSize(44, 44));
    BtnShift->setDebounceEnabled(false);

    BtnSpecial = makeButton("BtnSpecial");
    BtnSpecial->setGeometry(0, top, BtnShift->x(), kControlHeight);
    BtnSpecial->setText(QCoreApplication::translate("JobKeypadScreen", "ABC"));
    BtnSpecial->setDebounceEnabled(false);

    BtnSpecial->setVisible(hasSpecial);
    BtnSpecial->setEnabled(hasSpecial);

    const QString language = UserParams::instance()->getLanguageCode();
    const bool cjk = isComposingLanguage(language);
    BtnEnter->setVisible(cjk);
    BtnEnter->setEnabled(cjk);
    if (cjk) {
        // The input method is set to the language before a key press can ask it for candidates.
        VelmarinUIM::instance()->initUIM(language);
        BtnShift->move(BtnShift->x() - kCjkShift, BtnShift->y());
        // Composing has no use for Shift, as the letters are lowered before the lookup. Its place
        // is taken up by moving the other three buttons left.
        BtnShift->setEnabled(false);
        BtnShift->setVisible(false);
        for (XPushButton* b : {BtnSpace, BtnDelete, BtnEnter})
            b->move(b->x() - kCjkShift, b->y());
    }

    connect(BtnSpace, &QPushButton::clicked, this, &JobKeypadScreen::onSpaceClicked);
    connect(BtnEnter, &QPushButton::clicked, this, &JobKeypadScreen::onEnterClicked);
    connect(BtnDelete, &QPushButton::clicked, this, &JobKeypadScreen::onDeleteClicked);
    connect(BtnShift, &QPushButton::clicked, this, &JobKeypadScreen::onShiftClicked);
    connect(BtnSpecial, &QPushButton::clicked, this, &JobKeypadScreen::onSpecialClicked);
    // Comes last because it sets the label, font and state of buttons that must already exist and
    // have their sizes.
    updateKeypad();
}

void JobKeypadScreen::updateKeypad()
{
    const int shown = currentRow();
    for (int row = 0; row < m_keys.size(); ++row) {
        for (KeyPadLabel* key : qAsConst(m_keys[row])) {
            key->setVisible(row == shown);
            key->setEnabled(row == shown);
        }
    }

    // The label names what a tap leads to, not what is in view: "ABC" while the special keys are
    // shown.
    BtnSpecial->setText(m_displaySpecial ? QCoreApplication::translate("JobKeypadScreen", "ABC")
                                         : QCoreApplication::translate("JobKeypadScreen", "Special Keys"));
    QFont font = BtnSpecial->font();
    font.setPointSize(kKeyPointSize);
    const QFontMetricsF metrics(font);
    const qreal textWidth = metrics.horizontalAdvance(BtnSpecial->text());
    const qreal lineHeight = metrics.height();
    if (textWidth > 0 && lineHeight > 0) {
        // Shrinks the label to fit the tighter direction and never enlarges it. Text 120 wide on a
        // button 82 wide gives 82 / 120 = 0.68, so 20 points become about 13.7. The check above
        // keeps a zero size out of the division.
        const qreal ratio = std::min(BtnSpecial->width() / textWidth, BtnSpecial->height() / lineHeight);
        if (ratio < 1.0)
            font.setPointSizeF(kKeyPointSize * ratio);
    }
    BtnSpecial->setFont(font);

    textEditChanged();
}

// ---- slots --------------------------------------------------------------------

void JobKeypadScreen::on_BtnBack_clicked()
{
    playSoundButtonClick();
    CloseScreen();
}

void JobKeypadScreen::on_BtnNext_clicked()
{
    playSoundButtonClick();
    onNextAction();
}

void JobKeypadScreen::onUpdateScreen()
{
    // Its own job decides: another job opened or gone since leaves the
    // editor as it is.
    if (!editedJob())
        CloseScreen();
}

void JobKeypadScreen::onKeyClicked(const QString& keyText)
{
    PushEventKey(keyText);
}

void JobKeypadScreen::onSpaceClicked()
{
    // Sent as an ordinary key, so PushEventKey decides whether it types a space or steps through
    // the candidates.
    onKeyClicked(QStringLiteral(" "));
}

void JobKeypadScreen::onShiftClicked()
{
    onDisplayCaps(!m_displayCap);
}

void JobKeypadScreen::onSpecialClicked()
{
    onDisplaySpecial(!m_displaySpecial);
}

void JobKeypadScreen::onDisplayCaps(bool displayCaps)
{
    m_displayCap = displayCaps;
    updateKeypad();
}

void JobKeypadScreen::onDisplaySpecial(bool displaySpecial)
{
    m_displaySpecial = displaySpecial;
    updateKeypad();
}

void JobKeypadScreen::on_textEdit_textChanged()
{
    // The operator moved the cursor or selected other text: the composition
    // ends before anything else can replace or delete what it points at.
    if (!m_ownEdit && isComposing() && m_compositionLength >= 0) {
        int start = 0;
        int end = 0;
        const QTextCursor cursor = ui->textEdit->textCursor();
        // onCharsSelected leaves exactly its candidate selected, so any other selection is the
        // operator's. With a candidate at 4 to 5, a tap at 2 gives 2 to 2 and ends the
        // composition. A range that no longer fits the text ends it too.
        if (!compositionRange(&start, &end) || cursor.selectionStart() != start || cursor.selectionEnd() != end)
            endComposition();
    }
    textEditChanged();
}

void JobKeypadScreen::onHandleCursorSelection(bool isSelection)
{
    if (!isSelection)
        endComposition();
}

QWidget* JobKeypadScreen::createKeyPressedNotification(QString text)
{
    return new KeypadNotification(text, this);
}

// ---- touch ----------------------------------------------------------------------

KeyPadLabel* JobKeypadScreen::keyAt(const QPoint& pos) const
{
    // Only the row in view is searched, so a touch cannot reach a hidden key.
    const int row = currentRow();
    return row < m_keys.size() ? KeypadParts::keyAt(m_keys[row], pos) : nullptr;
}

void JobKeypadScreen::mousePressEvent(QMouseEvent* event)
{
    DaddyPanel::mousePressEvent(event);
    if (KeyPadLabel* key = keyAt(event->pos()))
        onKeyPressed(key);
}

void JobKeypadScreen::mouseMoveEvent(QMouseEvent* event)
{
    // Sliding onto another key presses that one instead, and sliding off the keys releases, so the
    // operator can correct a touch before lifting the finger.
    if (KeyPadLabel* key = keyAt(event->pos()))
        onKeyPressed(key);
    else
        onKeyReleased();
}

void JobKeypadScreen::mouseReleaseEvent(QMouseEvent* event)
{
    DaddyPanel::mouseReleaseEvent(event);
    // Typing happens on release, and before onKeyReleased, which is handed m_currentKey to let go
    // of.
    if (m_currentKey)
        onKeyClicked(m_currentKey->text());
    onKeyReleased();
}

void JobKeypadScreen::onKeyPressed(QWidget* key)
{
    KeypadParts::pressKey(key, m_currentKey, m_keyPopup,
                          [this](const QString& text) { return createKeyPressedNotification(text); });
}

void JobKeypadScreen::onKeyReleased()
{
    KeypadParts::releaseKey(m_currentKey, m_keyPopup);
}

// ---- typing and composing --------------------------------------------------------

void JobKeypadScreen::PushEventKey(const QString& keyText)
{
    // createKeypad enables Enter for the composing languages alone, so its state serves as the
    // mode flag here and in onDeleteClicked. Disabling it for another reason would switch typing
    // to direct insertion.
    const bool cjk = BtnEnter->isEnabled();
    if (!cjk) {
        QTextCursor cursor = ui->textEdit->textCursor();
        cursor.insertText(keyText);
        ui->textEdit->setTextCursor(cursor);
        return;
    }
    if (keyText != QLatin1String(" ")) {
        m_multilingualBuffer.append(keyText);
        // With letters in the buffer this class's version opens the strip and returns true; the
        // direct insertion is for an override that shows none.
        if (!onShowMultilingualPopup(m_multilingualBuffer) && !m_pMultilingualPopup) {
            QTextCursor cursor = ui->textEdit->textCursor();
            cursor.insertText(keyText);
            ui->textEdit->setTextCursor(cursor);
        }
        return;
    }
    // While the strip is open, space moves to its next candidate; otherwise it is written to the
    // text as a real space.
    if (m_pMultilingualPopup)
        m_pMultilingualPopup->onNextSelection();
    else
        onCharsSelected(QStringLiteral(" "));
}

bool JobKeypadScreen::onShowMultilingualPopup(const QString& keyString)
{
    if (m_multilingualBuffer.isEmpty())
        return false;
    // The lookup uses lower case while the label and buffer keep the letters as typed: "NI" is
    // looked up as "ni".
    const QVector<QChar> found = VelmarinUIM::instance()->GetCharVector(keyString.toLower());
    ui->multilingualBufferLabel->setText(m_multilingualBuffer);

    QVector<QString> candidates;
    candidates.reserve(found.size() + 1);
    for (QChar c : found)
        candidates.append(QString(c));

    // The strip is made with the first letter and reused for the rest, and its existence is what
    // isComposing() reports. It is connected before refreshCharacters below, so a candidate chosen
    // during the refresh already reaches onCharsSelected.
    if (!m_pMultilingualPopup) {
        m_pMultilingualPopup = new MultilingualPopup(this);
        m_pMultilingualPopup->move(0, ui->labelTextBackground->geometry().bottom() + 2);
        m_pMultilingualPopup->show();
        m_pMultilingualPopup->raise();
        connect(m_pMultilingualPopup, &MultilingualPopup::charsSelected, this, &JobKeypadScreen::onCharsSelected);
    }
    // The typed letters are offered too, so the list is not empty even when the input method finds
    // nothing, and the operator can keep them as they are.
    if (!candidates.contains(m_multilingualBuffer))
        candidates.append(m_multilingualBuffer);
    orderCandidates(candidates, m_multilingualBuffer);
    m_pMultilingualPopup->refreshCharacters(candidates);
    return !candidates.isEmpty();
}

void JobKeypadScreen::orderCandidates(QVector<QString>& /*candidates*/, const QString& /*letters*/) const {}

void JobKeypadScreen::candidateRange(int* start, int* end) const
{
    // As onCharsSelected writes it.
    if (isComposing() && compositionRange(start, end))
        return;
    const QTextCursor cursor = ui->textEdit->textCursor();
    *start = cursor.selectionStart();
    *end = cursor.selectionEnd();
}

bool JobKeypadScreen::compositionRange(int* start, int* end) const
{
    if (m_compositionLength < 0 || m_CursorStartingPosition < 0)
        return false;
    // characterCount() includes the final paragraph separator, so an empty field counts 1 and has
    // length 0.
    const int length = ui->textEdit->document()->characterCount() - 1;
    // The text may have been changed by other means since the candidate was written. Start 3 and
    // length 2 in a text of 4 would end at 5, so the range is refused and the outputs stay
    // untouched.
    if (m_CursorStartingPosition + m_compositionLength > length)
        return false;
    *start = m_CursorStartingPosition;
    *end = m_CursorStartingPosition + m_compositionLength;
    return true;
}

void JobKeypadScreen::onCharsSelected(QString chars)
{
    // Set until the new cursor is in place: the signals raised on the way would otherwise look
    // like the operator's moves and end the composition halfway.
    m_ownEdit = true;
    QTextCursor cursor = ui->textEdit->textCursor();
    // Groups the removal and the insertion into one undo step.
    cursor.beginEditBlock();
    if (chars != QLatin1String(" ")) {
        // A running composition replaces exactly the candidate it wrote; the
        // first candidate replaces the operator's selection, as a key does.
        int start = 0;
        int end = 0;
        if (isComposing() && compositionRange(&start, &end)) {
            cursor.setPosition(start);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
        }
        cursor.setKeepPositionOnInsert(true);
        cursor.removeSelectedText();
        // The candidate may not take the text past the length limit.
        const int room = std::max(0, m_entryLength - (ui->textEdit->document()->characterCount() - 1));
        // Measured after the removal, so the replaced text's space is free again. With a limit of
        // 40 and 39 characters left, "abc" becomes "a"; in a full field the candidate becomes
        // empty.
        if (chars.size() > room)
            chars.truncate(room);
        m_CursorStartingPosition = cursor.position();
        cursor.insertText(chars);
        cursor.setPosition(m_CursorStartingPosition);
        // Selects the candidate just written, with the cursor at its end. on_textEdit_textChanged
        // compares against this selection, and onEnterClicked keeps the cursor's end of it.
        cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, chars.size());
        // Uses the length after cutting, so the range covers what was really inserted. Without a
        // strip there is no composition to record.
        m_compositionLength = isComposing() ? int(chars.size()) : -1;
    } else {
        cursor.setKeepPositionOnInsert(false);
        m_CursorStartingPosition = cursor.position();
        cursor.removeSelectedText();
        cursor.insertText(chars);
    }
    cursor.endEditBlock();
    ui->textEdit->setTextCursor(cursor);
    m_ownEdit = false;
    textEditChanged();
}

void JobKeypadScreen::endComposition()
{
    if (m_pMultilingualPopup) {
        // Disconnected first, because the strip lives on until the event loop deletes it and must
        // not write into the text meanwhile. The delayed deletion also lets a strip method still
        // running finish; the null pointer ends isComposing() at once.
        disconnect(m_pMultilingualPopup, &MultilingualPopup::charsSelected, this, &JobKeypadScreen::onCharsSelected);
        m_pMultilingualPopup->hide();
        m_pMultilingualPopup->deleteLater();
        m_pMultilingualPopup = nullptr;
    }
    m_compositionLength = -1;
    m_multilingualBuffer.clear();
    ui->multilingualBufferLabel->clear();
}

void JobKeypadScreen::onEnterClicked()
{
    m_ownEdit = true;
    QTextCursor cursor = ui->textEdit->textCursor();
    // Setting the position without an anchor drops the selection and leaves the cursor behind the
    // candidate: 3 to 4 selected becomes a cursor at 4. The next key then adds to the candidate
    // instead of replacing it.
    cursor.setPosition(cursor.position());
    ui->textEdit->setTextCursor(cursor);
    m_ownEdit = false;
    endComposition();
    textEditChanged();
}

void JobKeypadScreen::onDeleteClicked()
{
    // With two or more letters Delete takes back the last one and offers new candidates, "ni"
    // becoming "n". The last remaining letter is not chopped but cancels the composition below.
    if (BtnEnter->isEnabled() && m_pMultilingualPopup && m_multilingualBuffer.size() >= 2) {
        m_multilingualBuffer.chop(1);
        onShowMultilingualPopup(m_multilingualBuffer);
        return;
    }
    m_ownEdit = true;
    QTextCursor cursor = ui->textEdit->textCursor();
    int start = 0;
    int end = 0;
    // Cancelling a composition removes exactly the candidate it wrote.
    const bool own = isComposing() && compositionRange(&start, &end);
    // The range has to be read before this call, which resets the length and removes the strip
    // that the range check relies on.
    endComposition();
    if (own) {
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    } else if (cursor.hasSelection()) {
        cursor.removeSelectedText();
    } else {
        // Does nothing when the cursor is at the start of the text.
        cursor.deletePreviousChar();
    }
    ui->textEdit->setTextCursor(cursor);
    m_ownEdit = false;
    textEditChanged();
}

void JobKeypadScreen::textEditChanged()
{
    const QString text = ui->textEdit->toPlainText();
    // At 100 characters with a limit of 100 the keys and Space go off. Delete is left alone, so
    // the operator can always make room again.
    const bool room = text.size() < m_entryLength;
    for (const QVector<KeyPadLabel*>& row : qAsConst(m_keys)) {
        for (KeyPadLabel* key : row)
            key->setEnabled(room);
    }
    // Space is null until createKeypad has made it, and the field may report a change earlier.
    if (BtnSpace)
        BtnSpace->setEnabled(room);

    if (m_changeColor) {
        const QString trimmed = text.trimmed();
        DataManager* dm = DataManager::instance();
        const std::optional<Job> job = editedJob();
        // Keeping the job's own name is no duplicate, whereas a name held by another job is. Once
        // the job is gone, any listed name counts. Surrounding spaces are ignored in the
        // comparison.
        const bool duplicate = dm->doesJobDisplayNameExist(trimmed) && (!job || trimmed != job->getDisplayName());
        const QString style = QLatin1String(duplicate ? kDuplicateStyle : kPlainStyle);
        // Restyling is costly and this runs on each edit and cursor move, so it is done only when
        // the colour has to change.
        if (ui->textEdit->styleSheet() != style) {
            ui->textEdit->setStyleSheet(style);
            ui->textEdit->style()->unpolish(ui->textEdit);
            ui->textEdit->style()->polish(ui->textEdit);
            ui->textEdit->update();
        }
    }
    // Hands the focus back to the field, since a tap on a keyboard button may have taken it.
    ui->textEdit->setFocus();
}
