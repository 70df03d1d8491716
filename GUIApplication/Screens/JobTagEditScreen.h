#ifndef JOBTAGEDITSCREEN_H
#define JOBTAGEDITSCREEN_H

#include "Instrument.h"
#include "JobKeypadScreen.h"

#include <QVector>

class Job;
class QLabel;
class WordWrapButton;

// Sets one tag level of the active job to a tag of the filter tree. Only
// keys that continue the name of a known tag are enabled; the first two
// matches sit on auto-fill buttons and up to twelve more in the list behind
// More. An accepted tag may clear or fill the other levels, as the tree's
// rule bits nest them.
class JobTagEditScreen : public JobKeypadScreen
{
    Q_OBJECT
public:
    static constexpr int kMaxListedMatches = 14;

    JobTagEditScreen(TAG_STATES_T tagState, QWidget* parent = nullptr);
    ~JobTagEditScreen() override;

    TAG_STATES_T tagState() const { return m_tagState; }

    // For inspection.
    WordWrapButton* leftButton() const { return m_pBtnLeft; }
    WordWrapButton* middleButton() const { return m_pBtnMiddle; }
    XPushButton* moreButton() const { return m_pBtnMore; }
    QVector<WordWrapButton*> autoFillButtons() const { return m_autoFillBtns; }
    QLabel* autoFillBackground() const { return m_autoFillBackground; }
    bool isMoreListOpen() const;

public slots:
    virtual void clearAutoFillPopup();
    virtual void setBtnMoreState(bool selected);

protected slots:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

protected:
    void textEditChanged() override;
    void orderCandidates(QVector<QString>& candidates, const QString& letters) const override;
    void onNextAction() override;
    void createPopup() override;

    XPushButton* createBtnMore();
    WordWrapButton* createAutoFillBtn();
    WordWrapButton* createAutoFillBtn(const QString& text);

private slots:
    void onBtnLeftClicked();
    void onBtnMiddleClicked();
    void onAutoFillSelected(QString name);
    void onBtnMoreClicked();

private:
    void openMoreList();
    // The known tags of this level that begin with the text, narrowed by the
    // tags of the job being edited; none once that job is gone.
    QVector<TAG_ENTRY_DATA_T> matchesFor(const QString& text) const;
    // The name of the known tag of this level the operator typed: spelled
    // so, or the same when case is folded as the lookups compare (the
    // capitals row types BIRKENWERK for Birkenwerk), one among the matches
    // first; null when the text names none.
    QString knownName(const QString& typed, const QVector<TAG_ENTRY_DATA_T>& matches) const;
    // The tag Next stores for the text: its identifier and filter name
    // from the tree when the text names a known tag.
    TAG_ENTRY_DATA_T chosenTag(const QString& text) const;
    // Clears or fills the other levels of the job after this level became
    // chosen, as the rule bits nest them.
    void applyCascade(Job& job, const TAG_ENTRY_DATA_T& chosen, const TAG_ENTRY_DATA_T& previous, quint8 rules) const;

    QVector<TAG_ENTRY_DATA_T> m_beginsWithMatches;
    QVector<WordWrapButton*> m_autoFillBtns;
    QLabel* m_autoFillBackground = nullptr;
    QLabel* m_pBtnBackground = nullptr;
    WordWrapButton* m_pBtnLeft = nullptr;
    WordWrapButton* m_pBtnMiddle = nullptr;
    XPushButton* m_pBtnMore = nullptr;
    TAG_STATES_T m_tagState;
};

#endif
