/*
 * Declares a widget that holds a list of candidate strings, shows them a page at a time on a row
 * of buttons, and reports a chosen string by signal. A caller hands in the list with
 * refreshCharacters(), and the public slots let it move or set the selection from outside. Page
 * and selection are tracked in separate fields.
 */
#ifndef MULTILINGUALPOPUP_H
#define MULTILINGUALPOPUP_H

#include <QString>
#include <QVector>
#include <QWidget>

class QSignalMapper;
class UimButton;

namespace Ui {
class MultilingualPopup;
}

// The candidate strip of a composition: up to eight candidates a page, page
// arrows, one selected candidate sent by charsSelected().
class MultilingualPopup : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCandidatesPerPage = 8;

    explicit MultilingualPopup(QWidget* parent = nullptr);
    ~MultilingualPopup() override;

    void refreshCharacters(const QVector<QString>& candidates);

    int currentPage() const { return m_currentPage; }
    int numPages() const { return m_numPages; }
    int currentSelected() const { return m_currentSelected; }
    // The caller gets its own list, but the pointers in it lead to the popup's own buttons.
    QVector<UimButton*> buttons() const { return m_uimButtons; }

signals:
    void charsSelected(QString chars);

public slots:
    virtual void onNextSelection();
    virtual void onButtonSelected(int index);

private slots:
    void on_BtnPageRight_clicked();
    void on_BtnPageLeft_clicked();

private:
    void updateListForPage(int page);
    void updateList(const QVector<QString>& candidates);

    Ui::MultilingualPopup* ui;
    QVector<UimButton*> m_uimButtons;
    QSignalMapper* m_pSignalMapper = nullptr;
    int m_currentSelected = 0;
    QVector<QString> m_stringVector;
    int m_currentPage = 0;
    int m_numPages = 1;
    int m_pageWithCurrentSelection = 0;
};

#endif
