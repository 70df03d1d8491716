/*
 * Edits one of a job's three tag levels and accepts a non-empty text only when it names a known
 * tag. Each change of the text runs through textEditChanged, which looks up the tags beginning
 * with it, keeps them in m_beginsWithMatches and from them enables keyboard keys, fills the two
 * suggestion buttons and offers the "more" list. A suggestion tapped becomes the new text. Next
 * turns the text into the tree's spelling, builds the tag, adjusts the dependent levels in
 * applyCascade and sends the job; chosenTag relies on the matches having been refreshed for that
 * final spelling.
 */
#include "JobTagEditScreen.h"

#include "DataManager.h"
#include "KeyPadLabel.h"
#include "WordWrapButton.h"
#include "XPushButton.h"
#include "ui_JobKeypadScreen.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QSignalMapper>
#include <QStyle>
#include <QTextCursor>

#include <algorithm>

namespace {
// Names are compared, suggested and put in the field by their entry under this key in nameHash,
// not by displayName.
const QString kDefaultKey = QStringLiteral("default");
// The same word stands in the property selector of createBtnMore's style sheet; change both
// together or the button keeps one picture.
const char* const kSelected = "selected";

// As the keyboard screen's text field: the underline is the field's border.
const char* const kKnownStyle =
    "background-image: url(:/Assets/entry_field.png);border: none;border-bottom: 2px solid rgb(30, 136, 229);"
    "selection-background-color: rgb(0, 174, 239);";
const char* const kUnknownStyle =
    "background-image: url(:/Assets/entry_field.png);border: none;border-bottom: 2px solid rgb(30, 136, 229);"
    "color: rgb(200, 0, 0);";

// A tag with no entry under the key gives a null string, which the callers here treat as an empty
// level or a name that matches nothing.
QString defaultName(const TAG_ENTRY_DATA_T& tag)
{
    return tag.nameHash.value(kDefaultKey);
}

TAG_ENTRY_DATA_T emptyTag()
{
    TAG_ENTRY_DATA_T tag;
    tag.nameHash.insert(kDefaultKey, QString());
    return tag;
}

bool isEmptyLevel(const Job& job, TAG_STATES_T level)
{
    return defaultName(job.getTagData(level)).isEmpty();
}

// A style sheet rule that depends on a property is not evaluated again when the property changes;
// unpolish and polish force it.
void restyle(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

// Selects the whole one-line text, leaving the cursor at its end.
void selectAll(QPlainTextEdit* edit)
{
    QTextCursor cursor = edit->textCursor();
    cursor.movePosition(QTextCursor::EndOfLine);
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}
} // namespace

JobTagEditScreen::JobTagEditScreen(TAG_STATES_T tagState, QWidget* parent)
    : JobKeypadScreen(parent)
    , m_tagState(tagState)
{
    setObjectName(QStringLiteral("JobTagEditScreen"));
    setChangeColor(false);

    // The strip is raised before the buttons, so they end up on top of it. It spans y 104 to 148
    // and the buttons 106 to 146. Across its 320 pixels they start at 6, 132 and 258, each 6 after
    // the end of the one before (6 + 120 + 6 = 132).
    m_pBtnBackground = new QLabel(this);
    m_pBtnBackground->setObjectName(QStringLiteral("m_pBtnBackground"));
    m_pBtnBackground->setGeometry(0, 104, 320, 44);
    m_pBtnBackground->setPixmap(QPixmap(QStringLiteral(":/Assets/entry_field.png")));
    m_pBtnBackground->setScaledContents(true);
    m_pBtnBackground->raise();

    m_pBtnLeft = createAutoFillBtn();
    m_pBtnLeft->setObjectName(QStringLiteral("m_pBtnLeft"));
    m_pBtnLeft->setGeometry(6, 106, 120, 40);
    m_pBtnLeft->setFontColor(241, 242, 242);
    connect(m_pBtnLeft, &QPushButton::clicked, this, &JobTagEditScreen::onBtnLeftClicked);
    m_pBtnLeft->raise();

    m_pBtnMiddle = createAutoFillBtn();
    m_pBtnMiddle->setObjectName(QStringLiteral("m_pBtnMiddle"));
    m_pBtnMiddle->setGeometry(132, 106, 120, 40);
    m_pBtnMiddle->setFontColor(241, 242, 242);
    connect(m_pBtnMiddle, &QPushButton::clicked, this, &JobTagEditScreen::onBtnMiddleClicked);
    m_pBtnMiddle->raise();

    m_pBtnMore = createBtnMore();
    connect(m_pBtnMore, &QPushButton::clicked, this, &JobTagEditScreen::onBtnMoreClicked);
    m_pBtnMore->raise();

    // The three buttons must exist by now: textEditChanged and clearAutoFillPopup use them without
    // a null check. If the job is gone the text comes from a default Job, and Next then refuses
    // the edit.
    ui->textEdit->setPlainText(defaultName(editedJob().value_or(Job()).getTagData(m_tagState)));
    setTitle(DataManager::instance()->getTagStateName(m_tagState));
    selectAll(ui->textEdit);
    setBtnMoreState(false);
}

JobTagEditScreen::~JobTagEditScreen()
{
    // The field outlives this part of the screen; its changes must not
    // reach the buttons deleted here.
    disconnect(ui->textEdit, nullptr, this, nullptr);
    // This still uses the three buttons and the field, so it has to run before the deletes below.
    clearAutoFillPopup();
    delete m_pBtnLeft;
    delete m_pBtnMiddle;
    delete m_pBtnMore;
}

XPushButton* JobTagEditScreen::createBtnMore()
{
    auto* more = new XPushButton(this);
    more->setObjectName(QStringLiteral("BtnMore"));
    more->setGeometry(258, 106, 55, 40);
    more->setStyleSheet(QStringLiteral(
        "QPushButton { background-image: url(:/Assets/more_button.png); border-image: url(:/Assets/more_button.png);"
        " border: none; outline: none; }"
        "QPushButton[selected=\"true\"] { background-image: url(:/Assets/less_button.png);"
        " border-image: url(:/Assets/less_button.png); }"));
    more->setFlat(true);
    more->setCheckable(false);
    // Without a focus of its own the button leaves the text field its cursor when tapped.
    more->setFocusPolicy(Qt::NoFocus);
    return more;
}

WordWrapButton* JobTagEditScreen::createAutoFillBtn()
{
    auto* button = new WordWrapButton(this);
    button->setObjectName(QStringLiteral("autoFillBtn"));
    // A starting position; the constructor and openMoreList set the final one.
    button->setGeometry(0, 107, 120, 40);
    QFont font = button->font();
    font.setPointSize(15);
    font.setBold(true);
    button->setFont(font);
    button->setFontColor(241, 242, 242);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoFillBackground(false);
    button->setFlat(true);
    button->setIconSize(QSize(120, 40));
    button->setTextAutoSize(true);
    // The image is stretched to the button (a plain background image would
    // tile), its rounded ends cut off and kept as drawn: only the flat middle
    // of the 60 x 35 picture is stretched to the button's 120 x 40.
    button->setStyleSheet(QStringLiteral(
        "QPushButton { color: rgb(241, 242, 242); border: none; outline: none;"
        " border-image: url(:/Assets/keyboard_quick_select_button.png) 10 10 10 10 stretch stretch; border-width: 10px; }"
        "QPushButton:pressed { border-image: url(:/Assets/keyboard_quick_select_button_hit.png) 10 10 10 10 stretch stretch; }"));
    return button;
}

WordWrapButton* JobTagEditScreen::createAutoFillBtn(const QString& text)
{
    WordWrapButton* button = createAutoFillBtn();
    button->setText(text);
    return button;
}

// The open state is kept in the button's property alone, so picture and state cannot differ.
// Before the first setBtnMoreState the property is unset and reads as false.
bool JobTagEditScreen::isMoreListOpen() const
{
    return m_pBtnMore && m_pBtnMore->property(kSelected).toBool();
}

void JobTagEditScreen::setBtnMoreState(bool selected)
{
    m_pBtnMore->setProperty(kSelected, selected);
    restyle(m_pBtnMore);
}

// ---- predictive keys and auto-fill ------------------------------------------

QVector<TAG_ENTRY_DATA_T> JobTagEditScreen::matchesFor(const QString& text) const
{
    const std::optional<Job> job = editedJob();
    // With no job there are no levels to narrow the lookup by, so nothing is suggested.
    if (!job)
        return {};
    return DataManager::instance()->tagSmartAutoLookupBeginsWith(m_tagState, text, *job);
}

// Returns the known spelling of the typed text, or a null string when there is none; callers test
// isNull, and an empty text counts as unknown as well. The text itself is tried first, then the
// given matches, which respect the job's other levels, and last the whole level.
QString JobTagEditScreen::knownName(const QString& typed, const QVector<TAG_ENTRY_DATA_T>& matches) const
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return QString();
    DataManager* data = DataManager::instance();
    if (data->doesTagNameExist(m_tagState, text))
        return text;
    // A match begins with the text as the lookup compares; one no longer
    // than it is the whole name.
    const auto wholeName = [&text](const QVector<TAG_ENTRY_DATA_T>& list) {
        for (const TAG_ENTRY_DATA_T& tag : list) {
            const QString name = defaultName(tag);
            // For "red" a match "Red" has the same length 3 and is returned as "Red"; "Red
            // Metallic" has 12 characters and is only a longer name.
            if (name.size() == text.size())
                return name;
        }
        return QString();
    };
    const QString among = wholeName(matches);
    // This lookup is not given the job, so a tag that the job's other levels rule out is still
    // found.
    return among.isNull() ? wholeName(data->tagAutoLookupBeginsWith(m_tagState, text)) : among;
}

void JobTagEditScreen::orderCandidates(QVector<QString>& candidates, const QString& letters) const
{
    // Only a known tag is accepted here, and the tags may be written in
    // another script than the one the keyboard composes: the candidates that
    // keep the text on a tag come first. When none does, the letters as
    // typed, spelled as the tag they lead to (these keyboards show only
    // capitals), so that a tag in Latin letters is typed letter by letter.
    int start = 0;
    int end = 0;
    // The range is the part of the text that the composition now occupies; each candidate is tried
    // in its place on a copy, leaving the field unchanged.
    candidateRange(&start, &end);
    const QString text = ui->textEdit->toPlainText();
    const auto textWith = [&](const QString& candidate) { return QString(text).replace(start, end - start, candidate); };
    const auto keepsOnATag = [&](const QString& candidate) { return !matchesFor(textWith(candidate)).isEmpty(); };
    const int at = int(candidates.indexOf(letters));
    if (at >= 0) {
        const QVector<TAG_ENTRY_DATA_T> matches = matchesFor(textWith(letters));
        // Letters "RE" at start 0 with a first match "Red" give "Re", which takes the place of
        // "RE". If the tag ends before the letters do, the piece is shorter and the letters stay
        // as typed.
        const QString spelled = matches.isEmpty() ? QString() : defaultName(matches.first()).mid(start, letters.size());
        if (spelled.size() == letters.size() && !candidates.contains(spelled))
            candidates[at] = spelled;
    }
    // A stable partition keeps the given order within both groups. If no candidate fits, nothing
    // has moved, so the index in "at" is still right for the move below.
    const auto split = std::stable_partition(candidates.begin(), candidates.end(), keepsOnATag);
    if (split == candidates.begin() && at > 0)
        candidates.move(at, 0);
}

void JobTagEditScreen::textEditChanged()
{
    const QString text = ui->textEdit->toPlainText();
    // Kept for the "more" list, which is built later from these same matches.
    m_beginsWithMatches = matchesFor(text);

    m_pBtnLeft->hide();
    m_pBtnMiddle->hide();
    m_pBtnMore->hide();
    // Closes a list built from the previous matches. It also hides the two suggestion buttons when
    // the text is empty, so it must come before they are shown again below.
    clearAutoFillPopup();

    // Just the current row's keys are limited to possible next characters; they are all disabled
    // first, then enabled match by match.
    const QVector<KeyPadLabel*> row = m_keys.value(currentRow());
    for (KeyPadLabel* key : row)
        key->setEnabled(false);
    for (const TAG_ENTRY_DATA_T& match : qAsConst(m_beginsWithMatches)) {
        const QString name = defaultName(match);
        // A name no longer than the text (the text itself) has no next character.
        if (name.size() <= text.size())
            continue;
        // With the text "Re" and the match "Red" the character at index 2 is "d", so the key "D"
        // is enabled. Both sides are raised to capitals because the keys and the tags may differ
        // in case.
        const QString next = QString(name.at(text.size())).toUpper();
        for (KeyPadLabel* key : row) {
            if (key->text().toUpper() == next)
                key->setEnabled(true);
        }
    }

    if (!m_beginsWithMatches.isEmpty()) {
        m_pBtnLeft->setText(defaultName(m_beginsWithMatches.at(0)));
        m_pBtnLeft->show();
    }
    if (m_beginsWithMatches.size() >= 2) {
        m_pBtnMiddle->setText(defaultName(m_beginsWithMatches.at(1)));
        m_pBtnMiddle->show();
    }
    // Two matches fit on the buttons; the list takes those from index 2 on, so it needs a third.
    if (m_beginsWithMatches.size() >= 3)
        m_pBtnMore->show();

    // The null test also puts an empty field in the unknown style, where the text colour has
    // nothing to show on.
    const QString style = QLatin1String(knownName(text, m_beginsWithMatches).isNull() ? kUnknownStyle : kKnownStyle);
    ui->textEdit->setStyleSheet(style);
    ui->textEdit->style()->unpolish(ui->textEdit);
    ui->textEdit->style()->polish(ui->textEdit);
    ui->textEdit->update();
    ui->textEdit->setFocus();
}

void JobTagEditScreen::onBtnLeftClicked()
{
    playSoundButtonClick();
    onAutoFillSelected(m_pBtnLeft->text());
}

void JobTagEditScreen::onBtnMiddleClicked()
{
    playSoundButtonClick();
    onAutoFillSelected(m_pBtnMiddle->text());
}

void JobTagEditScreen::onAutoFillSelected(QString name)
{
    playSoundButtonClick();
    // A running composition would go on replacing its candidate, which the
    // chosen tag has just replaced: it ends here.
    onHandleCursorSelection(false);
    ui->textEdit->setPlainText(name);
    // The chosen name is left selected, so the next input can replace it as a whole.
    selectAll(ui->textEdit);
}

void JobTagEditScreen::onBtnMoreClicked()
{
    playSoundButtonClick();
    if (isMoreListOpen())
        clearAutoFillPopup();
    else
        openMoreList();
}

void JobTagEditScreen::openMoreList()
{
    if (m_signalMapper)
        m_signalMapper->deleteLater();
    // One mapper serves the whole list: each button's click is turned into its tag name, which
    // goes to onAutoFillSelected.
    m_signalMapper = new QSignalMapper(this);

    const int n = std::min(int(m_beginsWithMatches.size()), kMaxListedMatches);
    const QRect first = m_pBtnLeft->geometry();
    int x = first.left();
    int y = m_pBtnMore->geometry().bottom() + 10;
    // Starts at 2, as the first two matches are on the buttons above. Even indexes go left and odd
    // ones right, after which a new row begins: with the buttons at y 106 and 40 high, index 2
    // lies at (6, 155), 3 at (132, 155) and 4 at (6, 205).
    for (int i = 2; i < n; ++i) {
        const QString name = defaultName(m_beginsWithMatches.at(i));
        WordWrapButton* button = createAutoFillBtn(name);
        button->setGeometry(x, y, first.width(), first.height());
        if (i % 2 == 0) {
            x += first.width() + 6;
        } else {
            x = first.left();
            y += first.height() + 10;
        }
        connect(button, &QPushButton::clicked, m_signalMapper, qOverload<>(&QSignalMapper::map));
        m_signalMapper->setMapping(button, name);
        m_autoFillBtns.append(button);
    }

    if (!m_autoFillBtns.isEmpty()) {
        m_autoFillBackground = new QLabel(this);
        m_autoFillBackground->setObjectName(QStringLiteral("labelBackground"));
        // The first button is the highest and the last one the lowest, so these two give the
        // height of the list; the 20 leaves a margin around it.
        const int height = m_autoFillBtns.last()->geometry().bottom() - m_autoFillBtns.first()->geometry().top() + 20;
        m_autoFillBackground->setGeometry(0, m_pBtnBackground->geometry().bottom(), width(), height);
        m_autoFillBackground->setPixmap(QPixmap(QStringLiteral(":/Assets/entry_field.png")));
        m_autoFillBackground->setScaledContents(true);
        // Raised above the keyboard first, then the list's buttons above it in the loop below.
        // Widgets added to a parent already on screen stay hidden until shown.
        m_autoFillBackground->raise();
        m_autoFillBackground->show();
    }
    for (WordWrapButton* button : qAsConst(m_autoFillBtns)) {
        button->raise();
        button->show();
    }
    connect(m_signalMapper, &QSignalMapper::mappedString, this, &JobTagEditScreen::onAutoFillSelected);
    // From here isMoreListOpen is true, and the mouse handlers keep presses and moves from the
    // keyboard.
    setBtnMoreState(true);
    m_pBtnLeft->show();
    m_pBtnMiddle->show();
}

// Closes the list, and does no harm when none is open: the pointers are reset and the vector
// emptied, so a second call finds nothing to delete. The three permanent buttons must still exist.
void JobTagEditScreen::clearAutoFillPopup()
{
    setBtnMoreState(false);
    // Deferred: the list may close from inside the click of one of its buttons.
    if (m_autoFillBackground) {
        m_autoFillBackground->hide();
        m_autoFillBackground->deleteLater();
        m_autoFillBackground = nullptr;
    }
    for (WordWrapButton* button : qAsConst(m_autoFillBtns)) {
        button->hide();
        button->deleteLater();
    }
    m_autoFillBtns.clear();
    // The mapper is deleted later too, since the click that closes the list may be passing through
    // it.
    if (m_signalMapper) {
        m_signalMapper->deleteLater();
        m_signalMapper = nullptr;
    }
    if (ui->textEdit->toPlainText().trimmed().isEmpty()) {
        m_pBtnLeft->hide();
        m_pBtnMiddle->hide();
    }
}

void JobTagEditScreen::mousePressEvent(QMouseEvent* event)
{
    // While the list is open the keyboard under it takes no finger.
    if (isMoreListOpen())
        DaddyPanel::mousePressEvent(event);
    else
        JobKeypadScreen::mousePressEvent(event);
}

void JobTagEditScreen::mouseMoveEvent(QMouseEvent* event)
{
    // Moves are held back like presses, or a finger sliding over the list would still work the
    // keys under it.
    if (isMoreListOpen())
        DaddyPanel::mouseMoveEvent(event);
    else
        JobKeypadScreen::mouseMoveEvent(event);
}

// ---- accepting --------------------------------------------------------------

void JobTagEditScreen::createPopup()
{
    sayToOperator(tr("Tag Name Does Not Exist"),
                  tr("This tag name does not exist. Please change the name to an existing tag name"),
                  QStringLiteral("NotificationPopup"));
}

// Builds the tag to store from a text already in the tree's spelling. The id and filter name come
// from m_beginsWithMatches, so the caller must have filled it for this very text.
TAG_ENTRY_DATA_T JobTagEditScreen::chosenTag(const QString& text) const
{
    DataManager* data = DataManager::instance();
    TAG_ENTRY_DATA_T tag;
    tag.nameHash.insert(kDefaultKey, text);
    tag.displayName = text;
    // This comparison respects case, unlike the typing: "red" would miss "Red", which is why
    // onNextAction corrects the spelling first.
    const auto exact = std::find_if(m_beginsWithMatches.cbegin(), m_beginsWithMatches.cend(),
                                    [&text](const TAG_ENTRY_DATA_T& m) { return defaultName(m) == text; });
    if (exact != m_beginsWithMatches.cend()) {
        tag.id = exact->id;
        tag.filterName = exact->filterName;
    } else if (m_beginsWithMatches.isEmpty() || !text.isEmpty()) {
        // Not among the matches the job's other levels allow, but known at
        // this level elsewhere in the tree: a tag without its filter name
        // would never reach the service.
        tag.id = data->getTagID(m_tagState, text);
        tag.filterName = data->getTagStateNameDefaultLanguage(m_tagState);
    }
    // An empty text that has matches, none of them empty, arrives here with neither id nor filter
    // name set.
    return tag;
}

// Brings the other levels in line after one was changed: a new or cleared parent empties the
// levels nested under it, and a chosen child fills empty parents. Bit 0 of the rules nests level 2
// under level 1, bit 1 nests level 3 under level 2; with rules 1, a change of level 1 clears level
// 2 but leaves level 3.
void JobTagEditScreen::applyCascade(Job& job, const TAG_ENTRY_DATA_T& chosen, const TAG_ENTRY_DATA_T& previous,
                                    quint8 rules) const
{
    DataManager* data = DataManager::instance();
    const bool level2Nested = rules & 0x01;
    const bool level3Nested = rules & 0x02;
    const QString text = defaultName(chosen);

    auto fillLevel1FromParent = [&] {
        const TAG_ENTRY_DATA_T parent = data->getParentFilterTag(chosen);
        // A parent without a name would blank the level, so level 1 is then left as it is.
        if (!defaultName(parent).isEmpty())
            job.setTagData(TAG_STATE_1, parent);
    };

    switch (m_tagState) {
    case TAG_STATE_1:
        if (!text.isEmpty()) {
            // Accepting the same name again must not wipe the levels below it; they are cleared
            // only when the name differs.
            if (defaultName(previous) != text && level2Nested) {
                job.setTagData(TAG_STATE_2, emptyTag());
                if (level3Nested)
                    job.setTagData(TAG_STATE_3, emptyTag());
            }
        } else if (level2Nested) {
            // The dependent levels go empty with it; an empty tag of their own,
            // not one carrying this level's filter name.
            job.setTagData(TAG_STATE_2, emptyTag());
            if (level3Nested)
                job.setTagData(TAG_STATE_3, emptyTag());
        }
        break;
    case TAG_STATE_2:
        if (!text.isEmpty()) {
            // A level 1 already set is kept, even if the chosen tag has another parent.
            if (isEmptyLevel(job, TAG_STATE_1) && level2Nested)
                fillLevel1FromParent();
        } else if (level3Nested) {
            // Clearing level 2 empties the level below it and leaves level 1 alone.
            job.setTagData(TAG_STATE_3, emptyTag());
        }
        break;
    case TAG_STATE_3:
        // A level 2 already set stays, and clearing level 3 changes no other level.
        if (!text.isEmpty() && isEmptyLevel(job, TAG_STATE_2) && level3Nested) {
            // Level 2 takes the model the colour lies under: the one below the
            // job's make when the job has one, else the first in the tree.
            const QVector<TAG_ENTRY_DATA_T> models = data->getAncestorTags(chosen, TAG_STATE_2);
            const QString make = defaultName(job.getTagData(TAG_STATE_1));
            for (const TAG_ENTRY_DATA_T& model : models) {
                // With models M1 under make A and M2 under make B, a job of make B gets M2 and a
                // job without a make gets M1. If none lies under the job's make, level 2 stays
                // empty.
                if (make.isEmpty() || defaultName(data->getParentFilterTag(model)) == make) {
                    job.setTagData(TAG_STATE_2, model);
                    break;
                }
            }
            if (isEmptyLevel(job, TAG_STATE_1))
                fillLevel1FromParent();
        }
        break;
    default:
        break;
    }
}

void JobTagEditScreen::onNextAction()
{
    DataManager* data = DataManager::instance();
    QString text = ui->textEdit->toPlainText().trimmed();
    // An empty text skips the check, because it is the way to clear the level.
    if (!text.isEmpty()) {
        // The tag goes as the tree spells it, whatever the case typed.
        text = knownName(text, matchesFor(text));
        if (text.isNull()) {
            createPopup();
            return;
        }
    }
    std::optional<Job> job = editedJob();
    if (!job) {
        refuseEditOfGoneJob();
        return;
    }

    const quint8 rules = data->getTagRules();
    // The stored matches belong to the raw text of the field, perhaps in another case or with
    // spaces around it; chosenTag needs those of the corrected name.
    m_beginsWithMatches = matchesFor(text);
    const TAG_ENTRY_DATA_T chosen = chosenTag(text);
    // Taken before the new tag is set: read afterwards it would equal the chosen one, and
    // applyCascade would never see a change of level 1.
    const TAG_ENTRY_DATA_T previous = job->getTagData(m_tagState);
    job->setTagData(m_tagState, chosen);
    applyCascade(*job, chosen, previous, rules);
    // The tag and the adjusted levels go out together in one edit. If it is not sent, the screen
    // stays open.
    if (sendEdit(*job))
        CloseScreen();
}
