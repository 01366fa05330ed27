#pragma once
// A list in which exactly one row stays selected once one is: a press with Ctrl
// held on the selected row (or Ctrl+Space) selects it again instead of leaving the
// list without a selection.

#include <QListWidget>

class SingleChoiceList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
};
