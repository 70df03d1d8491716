/*
 * Offers candidate texts as a row of buttons, split into pages, and emits charsSelected for the
 * one chosen. Selection by code goes through click(), so it takes the same path as a tap: button,
 * signal mapper, onButtonSelected. The chosen index is relative to its page and is stored with
 * that page's number, which lets the arrows turn pages without losing the selection.
 */
#include "MultilingualPopup.h"

#include "UimButton.h"
#include "ui_MultilingualPopup.h"

#include <QSignalMapper>

#include <algorithm>

MultilingualPopup::MultilingualPopup(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::MultilingualPopup)
{
    ui->setupUi(this);
    ui->EntryList->setScrollingDirection(Qt::Horizontal);
}

MultilingualPopup::~MultilingualPopup()
{
    delete m_pSignalMapper;
    qDeleteAll(m_uimButtons);
    delete ui;
}

void MultilingualPopup::refreshCharacters(const QVector<QString>& candidates)
{
    m_stringVector = candidates;
    m_currentPage = 0;
    const int count = int(m_stringVector.size());
    // Rounds up and keeps at least one page, so an empty list is still valid. With 10 per page, 21
    // candidates give 3 pages and none give 1.
    m_numPages = std::max(1, (count + kCandidatesPerPage - 1) / kCandidatesPerPage);
    updateListForPage(0);
    // Selects the first candidate at once, so listeners receive a text without the operator
    // choosing.
    if (!m_uimButtons.isEmpty())
        m_uimButtons.first()->click();
}

void MultilingualPopup::updateListForPage(int page)
{
    // mid() stops at the end of the vector, so the last page may be shorter.
    updateList(m_stringVector.mid(page * kCandidatesPerPage, kCandidatesPerPage));
}

void MultilingualPopup::updateList(const QVector<QString>& candidates)
{
    // The mapper and buttons are rebuilt for each page, so button pointers must not be kept across
    // a page change.
    delete m_pSignalMapper;
    while (!m_uimButtons.isEmpty())
        delete m_uimButtons.takeLast();
    m_pSignalMapper = new QSignalMapper(this);
    ui->EntryList->clear();

    for (int i = 0; i < candidates.size(); ++i) {
        auto* button = new UimButton();
        button->setText(candidates.at(i));
        connect(button, &QPushButton::clicked, m_pSignalMapper, qOverload<>(&QSignalMapper::map));
        m_pSignalMapper->setMapping(button, i);
        // Candidates longer than one QChar get a button fitted to their text, with 11 pixels to
        // spare.
        if (candidates.at(i).size() > 1)
            button->resize(button->GetTextWidth() + 11, button->height());
        ui->EntryList->addWidget(button);
        m_uimButtons.append(button);
    }
    // Must be connected before the click below, which would otherwise select nothing.
    connect(m_pSignalMapper, &QSignalMapper::mappedInt, this, &MultilingualPopup::onButtonSelected);

    const bool paged = m_numPages > 1;
    ui->BtnPageRight->setVisible(paged);
    ui->BtnPageRight->setEnabled(m_currentPage + 1 < m_numPages);
    ui->BtnPageLeft->setVisible(paged);
    ui->BtnPageLeft->setEnabled(m_currentPage >= 1);

    // Coming back to the page that holds the selection sends it again.
    if (m_pageWithCurrentSelection == m_currentPage && m_currentSelected < m_uimButtons.size())
        m_uimButtons.at(m_currentSelected)->click();

    if (m_uimButtons.isEmpty())
        return;
    int sum = 0;
    for (UimButton* button : qAsConst(m_uimButtons))
        sum += button->width();
    // A row too wide for the popup takes its full width; a narrower one is centred with its
    // background. In a popup 400 wide, buttons totalling 100 start at x = 150.
    if (sum >= width()) {
        ui->EntryList->setGeometry(0, 0, width(), 45);
        ui->labelTextBackground->setGeometry(0, 0, width(), 40);
    } else {
        const int x = (width() - sum) / 2;
        ui->EntryList->setGeometry(x, ui->EntryList->y(), sum, ui->EntryList->height());
        ui->labelTextBackground->setGeometry(x, ui->labelTextBackground->y(), sum,
                                             ui->labelTextBackground->height());
    }
}

void MultilingualPopup::onButtonSelected(int index)
{
    if (index < 0 || index >= m_uimButtons.size())
        return;
    // Clearing every button first keeps at most one marked.
    for (UimButton* button : qAsConst(m_uimButtons))
        button->setSelectedCandidate(false);
    m_currentSelected = index;
    m_pageWithCurrentSelection = m_currentPage;
    UimButton* chosen = m_uimButtons.at(index);
    chosen->setSelectedCandidate(true);
    emit charsSelected(chosen->text());
}

void MultilingualPopup::onNextSelection()
{
    const int count = m_uimButtons.size();
    if (count == 0)
        return;
    // Paged away from the selection with the arrows: the operator looks at
    // this page, so Space starts on its first candidate; the index chosen
    // on another page says nothing about this one.
    if (m_pageWithCurrentSelection != m_currentPage) {
        m_uimButtons.first()->click();
        return;
    }
    // Steps within the page, and a single page wraps round: from index 4 of 5, (4 + 1) % 5 gives
    // 0. On the last candidate of one of several pages, the code below turns the page instead,
    // from the last back to the first.
    if (m_currentSelected + 1 != count || m_numPages == 1) {
        m_uimButtons.at((m_currentSelected + 1) % count)->click();
        return;
    }
    m_currentPage = (m_currentPage + 1) % m_numPages;
    updateListForPage(m_currentPage);
    if (!m_uimButtons.isEmpty())
        m_uimButtons.first()->click();
}

void MultilingualPopup::on_BtnPageRight_clicked()
{
    // Clamped at the last page, unlike onNextSelection, which wraps. Turning to a page without the
    // selection emits nothing.
    m_currentPage = std::min(m_currentPage + 1, m_numPages - 1);
    updateListForPage(m_currentPage);
}

void MultilingualPopup::on_BtnPageLeft_clicked()
{
    m_currentPage = std::max(m_currentPage - 1, 0);
    updateListForPage(m_currentPage);
}
