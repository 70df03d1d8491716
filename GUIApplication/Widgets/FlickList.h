/*
 * Declares a QListWidget subclass that keeps a kinetic scroller and one opacity for each of two
 * edge shadows. The opacity getters return stored values, while the setters are virtual slots, so
 * a subclass can change how a shadow is faded.
 */
#ifndef FLICKLIST_H
#define FLICKLIST_H

#include <QListWidget>
#include <QPixmap>

// Only forward declared, so code that calls anything on the label or scroller it gets from this
// class must include their own headers.
class QLabel;
class QsKineticScroller;

namespace Ui {
class FlickList;
}

// A list whose rows are widgets, scrolled by dragging and coasting, with thin
// scroll bars and shadows at the edges that fade in as rows scroll away.
class FlickList : public QListWidget
{
    Q_OBJECT
public:
    explicit FlickList(QWidget* parent = nullptr);
    ~FlickList() override;

    void setScrollingDirection(Qt::Orientation orientation);
    void addWidget(QWidget* widget);
    void appendWidget(QWidget* widget);
    QWidget* getWidget(int index) const;
    void setBackgroundStyleSheet(const QString& styleSheet);
    void setShadowsEnabled(bool shadowsEnabled);
    bool shadowsEnabled() const { return m_showShadow; }

    // Hands out the list's own scroller, not a copy: a setting changed through it changes this
    // list.
    QsKineticScroller* scroller() const { return kineticScroller; }
    QLabel* topShadow() const;
    QLabel* bottomShadow() const;
    qreal topShadowOpacity() const { return m_topOpacity; }
    qreal bottomShadowOpacity() const { return m_bottomOpacity; }

public slots:
    virtual void setShadowOpacity(qreal opacity, QLabel* label, QPixmap orig);
    virtual void setTopShadowOpacity(qreal opacity);
    virtual void setBottomShadowOpacity(qreal opacity);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateShadows();

    Ui::FlickList* ui;
    QsKineticScroller* kineticScroller;
    int m_previousFirstWidgetTop = 1;
    int m_previousLastWidgetBottom = -1;
    bool m_showShadow = true;
    // Both opacities start at 0, the fully transparent end of the scale.
    qreal m_topOpacity = 0;
    qreal m_bottomOpacity = 0;
};

#endif
