#ifndef JOBKEYPADSCREEN_H
#define JOBKEYPADSCREEN_H

#include "DaddyPanel.h"
#include "Job.h"

#include <QString>
#include <QVector>

#include <optional>

class KeyPadLabel;
class MultilingualPopup;
class QPlainTextEdit;
class QSignalMapper;
class XPushButton;

namespace Ui {
class JobKeypadScreen;
}

// The base of the full-screen editors: a title bar with Back and Next, a
// one-line text field and an on-screen keyboard laid out from the current
// language's keypad layout. Korean and Chinese compose through the input
// method and its candidate strip. What Next does with the text, and the
// message shown when it is refused, belong to the editors. An editor is bound
// to the job it was opened on (by database index), the one its opener names
// or else the one active when it opened: a job opened since, by the operator
// or by the service, never receives its text.
class JobKeypadScreen : public DaddyPanel
{
    Q_OBJECT
public:
    // The key rows, in m_keys order.
    enum KeyRow { CapitalRow = 0, LowerRow = 1, CapitalSpecialRow = 2, LowerSpecialRow = 3 };
    static constexpr int kDefaultEntryLength = 100;

    // While one lives, the editors built are opened on the job of that
    // database index instead of the active one: the screen that opens an
    // editor names the job the operator chose there.
    class OpenedOn
    {
    public:
        explicit OpenedOn(int jobDBIndex);
        ~OpenedOn();
        OpenedOn(const OpenedOn&) = delete;
        OpenedOn& operator=(const OpenedOn&) = delete;

    private:
        std::optional<int> m_previous;
    };

    explicit JobKeypadScreen(QWidget* parent = nullptr);
    ~JobKeypadScreen() override;

    virtual void setTitle(const QString& title);
    void setEntryLength(int length);
    int entryLength() const { return m_entryLength; }
    void setChangeColor(bool changeColor);
    QPlainTextEdit* getTextEditPointer() const;

    // For inspection.
    const QVector<QVector<KeyPadLabel*>>& keys() const { return m_keys; }
    KeyRow currentRow() const;
    QWidget* keyPopup() const { return m_keyPopup; }
    KeyPadLabel* currentKey() const { return m_currentKey; }
    MultilingualPopup* multilingualPopup() const { return m_pMultilingualPopup; }
    QString multilingualBuffer() const { return m_multilingualBuffer; }

public slots:
    virtual void on_BtnBack_clicked();
    virtual void on_BtnNext_clicked();
    virtual void onKeyClicked(const QString& keyText);
    virtual void onDeleteClicked();
    virtual void onSpaceClicked();
    virtual void onEnterClicked();
    virtual void onShiftClicked();
    virtual void onSpecialClicked();
    virtual void onDisplayCaps(bool displayCaps);
    virtual void onDisplaySpecial(bool displaySpecial);
    virtual void onHandleCursorSelection(bool isSelection);
    virtual void on_textEdit_textChanged();
    virtual void onKeyPressed(QWidget* key);
    virtual void onKeyReleased();
    virtual bool onShowMultilingualPopup(const QString& keyString);
    virtual void onCharsSelected(QString chars);
    void onUpdateScreen() override;

protected slots:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

protected:
    virtual void textEditChanged();
    virtual void onNextAction() = 0;
    virtual void createPopup() = 0;
    virtual void createKeypad();
    virtual void updateKeypad();
    virtual QWidget* createKeyPressedNotification(QString text);
    virtual void PushEventKey(const QString& keyText);

    bool isComposing() const { return m_pMultilingualPopup != nullptr; }
    // The strip's candidates for the letters typed, in the order offered;
    // the first is chosen at once. As the input method gives them here.
    virtual void orderCandidates(QVector<QString>& candidates, const QString& letters) const;
    // Where a chosen candidate is written: over the running composition,
    // else over the operator's selection.
    void candidateRange(int* start, int* end) const;

    // The job this editor was opened on, as the data manager lists it now;
    // none once it is gone (or when no job was active at the opening).
    std::optional<Job> editedJob() const;
    // Sends the edited copy to the job this editor was opened on. False when
    // the edit is refused, the editor then showing why; a job gone meanwhile
    // is refused without sending anything.
    bool sendEdit(const Job& job);
    // The refusal of an edit whose job is gone, as the service refuses an
    // unknown job: "The job does not exist"; nothing is sent.
    void refuseEditOfGoneJob();

    Ui::JobKeypadScreen* ui;
    QSignalMapper* m_signalMapper = nullptr;
    QVector<QVector<KeyPadLabel*>> m_keys;
    QWidget* m_keyPopup = nullptr;
    KeyPadLabel* m_currentKey = nullptr;
    XPushButton* BtnDelete = nullptr;
    XPushButton* BtnEnter = nullptr;
    XPushButton* BtnSpace = nullptr;
    XPushButton* BtnShift = nullptr;
    XPushButton* BtnSpecial = nullptr;
    bool m_displayCap = true;
    bool m_displaySpecial = false;
    MultilingualPopup* m_pMultilingualPopup = nullptr;
    QString m_multilingualBuffer;
    int m_entryLength = kDefaultEntryLength;
    int m_CursorStartingPosition = -1;
    bool m_changeColor = false;

private:
    KeyPadLabel* keyAt(const QPoint& pos) const;
    // The database index of the job active at the opening; none when there
    // was none (a missing job is not index 0).
    std::optional<int> m_jobDBIndex;
    // Ends a composition: the strip goes, the buffer empties; the text
    // keeps whatever candidate stands in it.
    void endComposition();
    // The text range the composition wrote, or false when it wrote none yet.
    bool compositionRange(int* start, int* end) const;

    // Length of the candidate the composition wrote at m_CursorStartingPosition;
    // -1 before the composition's first candidate.
    int m_compositionLength = -1;
    // Set while this screen edits the text itself, so its own cursor moves
    // do not count as the operator's.
    bool m_ownEdit = false;
};

#endif
