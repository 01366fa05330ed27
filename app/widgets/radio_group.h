#pragma once
// A captioned group of radio buttons in one column, read by item index.

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(QWidget* parent, const QString& caption, const QStringList& items);
    int itemIndex() const { return buttons_.checkedId(); }
    void setItemIndex(int index);
    int count() const { return static_cast<int>(buttons_.buttons().size()); }

signals:
    // Another item was chosen, by the user or by setItemIndex.
    void itemIndexChanged(int index);

private:
    QButtonGroup buttons_;
};
