#ifndef SAMPLEDETAILSPAGECONTAINER_H
#define SAMPLEDETAILSPAGECONTAINER_H

#include "VerticalPageContainer.h"

#include <QStringList>
#include <QVector>

class FlickButton;
class QSignalMapper;

// Pages stacked vertically right of a column of tabs, one tab per page: a
// tap on a tab jumps to its page, a swipe slides and snaps. The column is
// rebuilt after every insertion, page change and resize.
class SampleDetailsPageContainer : public VerticalPageContainer
{
    Q_OBJECT
public:
    explicit SampleDetailsPageContainer(QWidget* parent = nullptr);
    ~SampleDetailsPageContainer() override;

    void appendPage(QWidget* page) override;
    void prependPage(QWidget* page) override;
    void insertPage(QWidget* page, int index) override;
    void updatePage() override;

    // For tests: the tabs as created, the tab of the last page first.
    const QVector<FlickButton*>& pageButtons() const { return m_pageButtons; }
    QWidget* page(int index) const { return hasPage(index) ? m_widgetList.at(index) : nullptr; }
    int buttonWidth() const { return m_buttonWidth; }
    int slideTimeMs() const { return m_slideTimeMs; }

public slots:
    void onSelectPage(int index) override;
    virtual void drawButtons();
    virtual void removeAllButtons();
    virtual void removeButton(int index);
    virtual void onSelectPageWithSlide(int index);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

    QVector<FlickButton*> m_pageButtons;
    QStringList m_buttonStrings;
    int m_buttonWidth = 81;
    QSignalMapper* m_signalMapper = nullptr;

private:
    void placePage(QWidget* page) const;
};

#endif
