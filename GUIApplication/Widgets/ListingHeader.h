#ifndef LISTINGHEADER_H
#define LISTINGHEADER_H

#include <QWidget>

namespace Ui {
class ListingHeader;
}

// The 320 x 27 section bar of a list: a text on the left and one on the right.
class ListingHeader : public QWidget
{
    Q_OBJECT
public:
    explicit ListingHeader(QWidget* parent = nullptr);
    ListingHeader(const QString& leftText, QWidget* parent = nullptr);
    ListingHeader(const QString& leftText, const QString& rightText, QWidget* parent = nullptr);
    ~ListingHeader() override;

    QString leftText() const;
    QString rightText() const;

public slots:
    virtual void setLeftText(const QString& text);
    virtual void setRightText(const QString& text);

private:
    Ui::ListingHeader* ui;
};

#endif
