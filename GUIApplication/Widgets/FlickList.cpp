/*
 * Shows widgets as rows of a list scrolled by finger, with a background label beneath and shadows
 * at the top and bottom edges. Each paint compares the places of the first and last row with those
 * stored before and, when they differ, sets how strongly each shadow shows: the more of an end row
 * is hidden, the stronger its edge. Turning the shadows off clears both and stops this work.
 */
#include "FlickList.h"

#include "QsKineticScroller.h"
#include "ui_FlickList.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>

FlickList::FlickList(QWidget* parent)
    : QListWidget(parent)
    , ui(new Ui::FlickList)
    , kineticScroller(nullptr)
{
    ui->setupUi(this);
    const QString vertical = QStringLiteral(
        "QScrollBar:vertical {background: #414042;width: %1px; min-width: %2px;}"
        "QScrollBar::handle:vertical {background: #BCBEC0; min-height: 20px}"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical {background: none;}"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical {width: 0px; height: 0px;}");
    const QString horizontal = QStringLiteral(
        "QScrollBar:horizontal {background: #414042;height: %1px; min-height: %2px;}"
        "QScrollBar::handle:horizontal {background: #BCBEC0; min-width: 20px}"
        "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal {background: none;}"
        "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal {width: 0px; height: 0px;}");
    verticalScrollBar()->setStyleSheet(vertical.arg(5).arg(5));
    horizontalScrollBar()->setStyleSheet(horizontal.arg(5).arg(5));
    // Scrolling by item would jump a whole row widget at a time.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShadow(QFrame::Plain);
    setLineWidth(0);
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setTopShadowOpacity(0);
    setBottomShadowOpacity(0);
    // Drawn over the first and last rows shown: a finger there means the row.
    ui->labelShadowTop->setAttribute(Qt::WA_TransparentForMouseEvents);
    ui->labelShadowBottom->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Has no parent, so the destructor deletes it; it must exist before setScrollingDirection(),
    // which uses it.
    kineticScroller = new QsKineticScroller(nullptr, Qt::Vertical);
    kineticScroller->enableKineticScrollFor(this);
    m_showShadow = true;
    setScrollingDirection(Qt::Vertical);
}

FlickList::~FlickList()
{
    // Frees just the struct of pointers; the labels are child widgets and go with the list.
    delete ui;
    delete kineticScroller;
}

QLabel* FlickList::topShadow() const
{
    return ui->labelShadowTop;
}

QLabel* FlickList::bottomShadow() const
{
    return ui->labelShadowBottom;
}

// The shadows mark rows beyond the top and bottom, so a horizontal list hides them.
void FlickList::setScrollingDirection(Qt::Orientation orientation)
{
    if (orientation == Qt::Vertical) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFlow(QListView::TopToBottom);
        ui->labelShadowTop->show();
        ui->labelShadowBottom->show();
    } else {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setFlow(QListView::LeftToRight);
        ui->labelShadowTop->hide();
        ui->labelShadowBottom->hide();
    }
    kineticScroller->setOrientation(orientation);
}

// The row takes the size the widget has now, so give it its final size first. The list owns the
// widget from then on.
void FlickList::addWidget(QWidget* widget)
{
    auto* item = new QListWidgetItem(this);
    item->setSizeHint(widget->size());
    setItemWidget(item, widget);
}

void FlickList::appendWidget(QWidget* widget)
{
    addWidget(widget);
}

QWidget* FlickList::getWidget(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    // Null too for an item that has no widget; updateShadows() checks for it.
    return itemWidget(item(index));
}

void FlickList::setBackgroundStyleSheet(const QString& styleSheet)
{
    ui->labelBackground->setStyleSheet(styleSheet);
    ui->labelBackground->style()->unpolish(ui->labelBackground);
    ui->labelBackground->style()->polish(ui->labelBackground);
    ui->labelBackground->update();
}

void FlickList::setShadowsEnabled(bool shadowsEnabled)
{
    m_showShadow = shadowsEnabled;
    if (!shadowsEnabled) {
        setTopShadowOpacity(0);
        setBottomShadowOpacity(0);
        // Computed afresh at the next change once they are back on.
        m_previousFirstWidgetTop = 1;
        // Rows laid out downwards cannot start at 1 and end at -1, so this pair matches no real
        // layout and updateShadows() does not return early.
        m_previousLastWidgetBottom = -1;
    }
}

// Draws from the original image every time, because fading the label's current pixmap would add up
// from call to call.
void FlickList::setShadowOpacity(qreal opacity, QLabel* label, QPixmap orig)
{
    // The canvas keeps the size of the pixmap already there and takes the label's own size when
    // there is none.
    QPixmap image(label->pixmap(Qt::ReturnByValue).size().isEmpty() ? label->size() : label->pixmap(Qt::ReturnByValue).size());
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setOpacity(opacity);
        painter.drawPixmap(0, 0, orig);
    }
    label->setPixmap(image);
}

void FlickList::setTopShadowOpacity(qreal opacity)
{
    m_topOpacity = qBound<qreal>(0, opacity, 1);
    setShadowOpacity(opacity, ui->labelShadowTop, QPixmap(QStringLiteral(":/Assets/shadow_top.png")));
}

void FlickList::setBottomShadowOpacity(qreal opacity)
{
    m_bottomOpacity = qBound<qreal>(0, opacity, 1);
    setShadowOpacity(opacity, ui->labelShadowBottom, QPixmap(QStringLiteral(":/Assets/shadow_bottom.png")));
}

void FlickList::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    // In the list's own coordinates: a list inset in its parent would
    // otherwise leave a strip of its own base colour at its left and top.
    ui->labelBackground->setGeometry(rect());
    // Beneath the viewport, so that it does not cover the rows.
    ui->labelBackground->lower();
    ui->labelShadowTop->setGeometry(0, 0, width(), ui->labelShadowTop->height());
    ui->labelShadowBottom->setGeometry(0, height() - ui->labelShadowBottom->height(), width(),
                                       ui->labelShadowBottom->height());
}

void FlickList::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    updateShadows();
}

void FlickList::updateShadows()
{
    if (count() == 0 || !m_showShadow)
        return;
    QWidget* first = getWidget(0);
    QWidget* last = getWidget(count() - 1);
    if (!first || !last)
        return;
    // Row widgets live in the viewport, so their positions change with scrolling: a negative top
    // means the row is partly or wholly out of view.
    const QRect f = first->geometry();
    const QRect l = last->geometry();
    const int t = f.top();
    const int h = f.height();
    const int lastTop = l.top();
    const int lastBottom = l.bottom();
    const int lastHeight = l.height();
    // Setting a pixmap asks for another paint, which leads back here; without this check the list
    // would keep repainting.
    if (t == m_previousFirstWidgetTop && lastBottom == m_previousLastWidgetBottom)
        return;
    m_previousFirstWidgetTop = t;
    m_previousLastWidgetBottom = lastBottom;

    // For a first row 80 high at -20, a quarter is hidden and the top shadow gets 0.25.
    float top = 0.0f;
    if (t >= 0)
        top = 0.0f;
    else if (t <= -h)
        top = 1.0f;
    else
        top = float(-t) / float(h);

    const int H = height();
    // With H at 400 and a last row 50 high ending at 425, this becomes 25/50, so 0.5. A row ending
    // at 100 gives -6, which setBottomShadowOpacity() stores as 0 and QPainter draws as 0.
    float bottom = 1.0f;
    if (lastTop >= H)
        bottom = 1.0f;
    else if (lastBottom < H + lastHeight && lastHeight > 0)
        bottom = float(lastBottom - H) / float(lastHeight);

    setTopShadowOpacity(top);
    setBottomShadowOpacity(bottom);
}
